#pragma once

class QString;
class QToolButton;
class QWidget;

// The pin that keeps its window above the others: a checkable tool button, whose pictures the window sets.
QToolButton* NewKeepOnTopPin(const QString& toolTip, QWidget* parent = nullptr);
