/*
 * Shows help pages held in the program's resources and named by topic number, such as 12.html. The
 * constructor lists the pages it finds, and the number stored in each list entry leads through
 * ShowTopic to the page. The current topic is read from the address of the page on show, so it
 * also follows links used inside a page.
 */
#include "shell/HelpWindow.h"

#include "shell/frmImages.h"
#include "widgets/ScreenFit.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

namespace {

const QString HelpFolder = QStringLiteral(":/help/");

// The topic a page of the help folder is for, or 0 when the name is not a topic number.
qint32 topicOfPage(const QString& fileName) {
    // toInt gives 0 for text that is not a number: "12.html" yields 12, "index.html" yields 0 and
    // stays out of the list.
    return fileName.section(QLatin1Char('.'), 0, 0).toInt();
}

QString pageTitle(qint32 topic) {
    QFile page(HelpPagePath(topic));
    if (!page.open(QIODevice::ReadOnly))
        return QString();
    // The dot does not match a line break, so a title split over two lines comes back empty.
    static const QRegularExpression title(QStringLiteral("<title>(.*)</title>"));
    return title.match(QString::fromUtf8(page.readAll())).captured(1);
}

} // namespace

QString HelpPagePath(qint32 topic) {
    return HelpFolder + QString::number(topic) + QStringLiteral(".html");
}

HelpWindow::HelpWindow() {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tarvik Help"));
    setWindowIcon(ImageStore().Picture(frmImages::ProgramIcon));
    lstContents = new QListWidget;
    txtPage = new QTextBrowser;
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lstContents, 1);
    layout->addWidget(txtPage, 3);
    FitToScreen(*this);
    resize(760, 480);

    std::vector<qint32> topics;
    for (const QString& name : QDir(HelpFolder).entryList({QStringLiteral("*.html")}, QDir::Files))
        if (const qint32 topic = topicOfPage(name))
            topics.push_back(topic);
    // Folder entries come sorted by name, which would put 10 before 2; sorting the numbers gives
    // topic order.
    std::sort(topics.begin(), topics.end());
    for (const qint32 topic : topics) {
        auto* item = new QListWidgetItem(pageTitle(topic), lstContents);
        item->setData(Qt::UserRole, topic);
    }
    connect(lstContents, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ShowTopic(item->data(Qt::UserRole).toInt(), true); });
}

void HelpWindow::ShowTopic(qint32 topic, bool withContents) {
    // The page path begins with ":/", so the prefix turns it into a resource URL such as
    // qrc:/help/12.html.
    txtPage->setSource(QUrl(QStringLiteral("qrc") + HelpPagePath(topic)));
    lstContents->setVisible(withContents);
    for (int row = 0; row < lstContents->count(); ++row)
        if (lstContents->item(row)->data(Qt::UserRole).toInt() == topic)
            lstContents->setCurrentRow(row);
}

qint32 HelpWindow::CurrentTopic() const {
    return topicOfPage(txtPage->source().fileName());
}
