#pragma once

#include <QDialog>

// The least window for a dialog whose own window is not built yet: its title, a line saying so, and Close.
QDialog* NewStandInDialog(const QString& title);
