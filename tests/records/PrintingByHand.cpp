/*
 * Prints through the real forms with mouse clicks inside two nested modal dialogs, and reads a PDF
 * back as text by running pdftotext. Each whenModal action is set up before the click or call that
 * opens its dialog, because that call comes back only after the dialog has closed.
 */
#include "PrintingByHand.h"

#include "shell/ShellFixture.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmPMPref.h"

#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

constexpr qint32 PreferencesForm = 2;
constexpr qint32 PrintForm = 12;

} // namespace

QString pdfText(const QString& file) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    // A reader that cannot start, or runs longer than 30 seconds, fails the expectation, but
    // whatever it wrote is still returned.
    EXPECT_TRUE(reader.waitForFinished(30000));
    return QString::fromUtf8(reader.readAllStandardOutput());
}

void clickOption(QRadioButton& option) {
    // The button can be far wider than its mark, so the click stays half a height from the left
    // edge: at height 20 it lands on (10, 10).
    QTest::mouseClick(&option, Qt::LeftButton, Qt::NoModifier, QPoint(option.height() / 2, option.height() / 2));
}

void printFromThePreferences(const std::function<void(frmPrintPasswords&)>& choose) {
    whenModal([choose] {
        auto* preferences = qobject_cast<frmPMPref*>(gSubForms[PreferencesForm].data());
        ASSERT_TRUE(preferences && preferences->isVisible());
        whenModal([choose] {
            auto* dialog = qobject_cast<frmPrintPasswords*>(gSubForms[PrintForm].data());
            ASSERT_TRUE(dialog && dialog->isVisible());
            choose(*dialog);
            QTest::mouseClick(dialog->cmdPrint, Qt::LeftButton);
            QTest::mouseClick(dialog->cmdDone, Qt::LeftButton);
        });
        QTest::mouseClick(preferences->cmdPrintPasswords, Qt::LeftButton);
        QTest::mouseClick(preferences->CancelButton, Qt::LeftButton);
    });
    OpenPreferencesSubForm();
}
