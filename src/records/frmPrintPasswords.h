#pragma once

#include "userdb/ServicePrinting.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QPrinter;
class QProgressDialog;
class QPushButton;
class QRadioButton;
class QTextDocument;

// Where a listing can go: the installed printer, or a PDF file the user names where there is none.
struct PrintDestinations {
    std::function<bool()> printerInstalled;
    // The PDF file to write; "" when the user cancelled.
    std::function<QString()> choosePdfFile;
};

// Prints every service record of the logged-in user, after two confirmations and the user's password
// entered again: the dialog chooses how much of each record and how large; the listing is composed into
// its rich text box, which never shows.
class frmPrintPasswords : public QDialog, public ServicePrintSurface {
    Q_OBJECT

public:
    using ListingPrinter = std::function<qint32(qint32 method, qint32 detailLevel, qint16 fontSize)>;

    explicit frmPrintPasswords(QWidget* parent = nullptr);
    ~frmPrintPasswords() override;

    QTextDocument& rtbPrintingRTB() override;
    QPrinter& currentPrinter() override;
    // Shows how far printing has come, the window kept responsive; false once the user chose Cancel.
    bool printingProgress(int composed, int services) override;

    QGroupBox* FramePrintMode;
    std::array<QRadioButton*, 3> optPrintMode{};
    QLabel* Label1;
    QGroupBox* FrameFontSize;
    std::array<QRadioButton*, 4> OptFontSize{};
    QPushButton* cmdPrint;
    QPushButton* cmdHelp;
    QPushButton* cmdDone;
    // The rich text box the listing is composed in; it never shows.
    QTextDocument* rtbPrinting;

    void cmdPrint_Click();
    void cmdHelp_Click();
    void cmdDone_Click();

private:
    // Points the printer at the installed printer or, with the user's consent, at a new PDF file; false
    // when nothing is to be printed.
    bool choosePrinter();
    void removeUnfinishedFile();

    std::unique_ptr<QPrinter> m_printer;
    // Shown while a listing prints.
    std::unique_ptr<QProgressDialog> m_progress;
    // The file the listing goes to where no printer is installed; "" for the printer.
    QString m_pdfFile;
};

// Registers the dialog as sub-window 12 and as the surface the listing is composed on.
void RegisterPrintDialog();
// The destinations and the routine the dialog prints with; tests replace them. Empty members restore the
// program's own.
void SetPrintDestinations(PrintDestinations destinations);
void SetListingPrinter(frmPrintPasswords::ListingPrinter printer);
