#include "support/ScriptedDesktop.h"

#include "platform/desktop/MsgBox.h"

#include <gtest/gtest.h>

ScriptedDesktop::ScriptedDesktop() {
    setDesktopBackend(this);
}

ScriptedDesktop::~ScriptedDesktop() {
    setDesktopBackend(nullptr);
    EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " scripted answer(s) were never asked for";
}

void ScriptedDesktop::answerNextBox(int answer, const QString& expectedText) {
    m_answers.push_back({answer, expectedText});
}

int ScriptedDesktop::messageBox(const QString& prompt, int style, const QString& title) {
    m_boxes.append({prompt, style, title});
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected message box: " << prompt.toStdString();
        return (style & 7) == mb::OKOnly ? mb::OK : mb::Cancel;
    }
    const Answer next = m_answers.front();
    m_answers.pop_front();
    if (!next.expectedText.isEmpty())
        EXPECT_TRUE(prompt.contains(next.expectedText))
            << "box \"" << prompt.toStdString() << "\" lacks \"" << next.expectedText.toStdString() << "\"";
    return next.answer;
}
