#include "support/ScriptedDesktop.h"

#include "platform/desktop/MsgBox.h"

#include <gtest/gtest.h>

namespace {

QString nextDialogAnswer(std::deque<QString>& queue, const char* dialog, const QString& title) {
    if (queue.empty()) {
        ADD_FAILURE() << "unexpected " << dialog << ": " << title.toStdString();
        return QString();
    }
    const QString next = queue.front();
    queue.pop_front();
    return next;
}

} // namespace

ScriptedDesktop::ScriptedDesktop() : m_previous(setDesktopBackend(this)) {}

ScriptedDesktop::~ScriptedDesktop() {
    setDesktopBackend(m_previous);
    EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " scripted answer(s) were never asked for";
    EXPECT_TRUE(m_files.empty()) << m_files.size() << " scripted file choice(s) were never asked for";
    EXPECT_TRUE(m_folders.empty()) << m_folders.size() << " scripted folder choice(s) were never asked for";
}

void ScriptedDesktop::answerNextBox(int answer, const QString& expectedText) {
    m_answers.push_back({answer, expectedText});
}

void ScriptedDesktop::answerNextFileDialog(const QString& path) {
    m_files.push_back(path);
}

void ScriptedDesktop::answerNextFolderDialog(const QString& path) {
    m_folders.push_back(path);
}

int ScriptedDesktop::messageBox(const QString& prompt, int style, const QString& title) {
    m_boxes.append({prompt, style, title});
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected message box: " << prompt.toStdString();
        return (style & 7) == mb::OKOnly ? mb::OK : mb::Cancel;
    }
    const Answer next = m_answers.front();
    m_answers.pop_front();
    if (!next.expectedText.isEmpty()) {
        EXPECT_TRUE(prompt.contains(next.expectedText))
            << "box \"" << prompt.toStdString() << "\" lacks \"" << next.expectedText.toStdString() << "\"";
    }
    return next.answer;
}

QString ScriptedDesktop::openFileName(const QString& title) {
    m_fileDialogTitles.append(title);
    return nextDialogAnswer(m_files, "open-file dialog", title);
}

QString ScriptedDesktop::browseForFolder(const QString& title) {
    m_folderDialogTitles.append(title);
    return nextDialogAnswer(m_folders, "folder chooser", title);
}
