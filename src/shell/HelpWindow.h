#pragma once

#include <QListWidget>
#include <QTextBrowser>
#include <QWidget>

// The program's help window: the list of topics beside the page of one topic. It is destroyed when closed.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    HelpWindow();

    QListWidget* lstContents;
    QTextBrowser* txtPage;

    // The page of topic, which must be one of the help's pages; the list of topics shown or not.
    void ShowTopic(qint32 topic, bool withContents);
    // The topic shown, or 0.
    qint32 CurrentTopic() const;
};

// Where the page of a topic lies in the program's resources.
QString HelpPagePath(qint32 topic);
