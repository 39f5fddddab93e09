#pragma once

#include <QSize>

class QWidget;

// The size a control needs to show its caption whole in its font: a label's text (wrapped at width when
// the label wraps), a button's or check box's text with its picture, indicator and frame. An empty size
// for a control without a caption to fit.
QSize CaptionNeeds(const QWidget& control, int width);
