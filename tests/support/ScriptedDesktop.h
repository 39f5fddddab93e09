#pragma once

#include "platform/desktop/Desktop.h"

#include <QList>
#include <QString>
#include <deque>

// A desktop whose user answers from a script. Every box is recorded; a box that no scripted
// answer was queued for fails the running test (and is answered with Cancel/OK/No).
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

    const QList<Box>& boxes() const { return m_boxes; }
    // True when every queued answer was used.
    bool allAnswersUsed() const { return m_answers.empty(); }

    int messageBox(const QString& prompt, int style, const QString& title) override;

private:
    struct Answer {
        int answer;
        QString expectedText;
    };
    std::deque<Answer> m_answers;
    QList<Box> m_boxes;
};
