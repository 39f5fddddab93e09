#pragma once

#include "platform/desktop/Desktop.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>

// A desktop whose user answers from a script. Every box and dialog is recorded; a box or dialog that
// no scripted answer was queued for fails the running test (a box is answered with Cancel/OK/No, a
// dialog as cancelled). A program end is recorded instead of ending the test program. Scripted desktops
// nest: the one made last answers until it is destroyed.
class ScriptedDesktop : public DesktopBackend {
public:
    struct Box {
        QString prompt;
        int style = 0;
        QString title;
    };

    ScriptedDesktop();
    ~ScriptedDesktop() override;

    // Queues the answer to the next box; when expectedText is given the box's prompt must contain it.
    void answerNextBox(int answer, const QString& expectedText = QString());
    // Queues the path the next open-file dialog returns ("" for a cancelled dialog).
    void answerNextFileDialog(const QString& path);
    // Queues the path the next folder chooser returns ("" for a cancelled dialog).
    void answerNextFolderDialog(const QString& path);

    const QList<Box>& boxes() const { return m_boxes; }
    // The titles of the open-file dialogs and folder choosers shown, in order.
    const QStringList& fileDialogTitles() const { return m_fileDialogTitles; }
    const QStringList& folderDialogTitles() const { return m_folderDialogTitles; }
    // How many times the program asked to end at once.
    int programEndRequests() const { return m_programEnds; }
    // True when every queued answer was used.
    bool allAnswersUsed() const { return m_answers.empty() && m_files.empty() && m_folders.empty(); }

    int messageBox(const QString& prompt, int style, const QString& title) override;
    QString openFileName(const QString& title) override;
    QString browseForFolder(const QString& title) override;
    void endProgram() override { ++m_programEnds; }
    bool programEnded() const override { return m_programEnds > 0; }

private:
    struct Answer {
        int answer;
        QString expectedText;
    };
    std::deque<Answer> m_answers;
    std::deque<QString> m_files;
    std::deque<QString> m_folders;
    QList<Box> m_boxes;
    QStringList m_fileDialogTitles;
    QStringList m_folderDialogTitles;
    int m_programEnds = 0;
    DesktopBackend* m_previous = nullptr;
};
