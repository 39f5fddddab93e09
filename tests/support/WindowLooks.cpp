#include "support/WindowLooks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

bool shows(const QWidget& control, const QWidget& window) {
    return control.isVisibleTo(&window) && control.width() > 0 && control.height() > 0;
}

QString describe(const QWidget& control) {
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        text = button->text().isEmpty() ? button->accessibleName() : button->text();
    if (text.isEmpty())
        text = control.toolTip();
    return QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
        .arg(QString::fromLatin1(control.metaObject()->className()), text.left(40))
        .arg(control.x())
        .arg(control.y())
        .arg(control.width())
        .arg(control.height());
}

// The room a button's style leaves for its caption and picture.
QRect buttonRoom(const QAbstractButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.rect = button.rect();
    if (qobject_cast<const QCheckBox*>(&button))
        return button.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &button);
    if (qobject_cast<const QRadioButton*>(&button))
        return button.style()->subElementRect(QStyle::SE_RadioButtonContents, &option, &button);
    return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
}

// The size the caption needs, with the picture beside it.
QSize captionNeeds(const QAbstractButton& button) {
    const QFontMetrics metrics(button.font());
    QSize needs = metrics.size(Qt::TextShowMnemonic, button.text());
    if (!button.icon().isNull()) {
        constexpr int Gap = 4;
        needs.rwidth() += button.iconSize().width() + Gap;
        needs.setHeight(qMax(needs.height(), button.iconSize().height()));
    }
    return needs;
}

QString labelFault(const QLabel& label) {
    if (label.text().isEmpty() || label.textFormat() == Qt::RichText)
        return {};
    const QRect room = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    const QFontMetrics metrics(label.font());
    if (label.wordWrap()) {
        const QRect needs = metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, label.text());
        if (needs.width() > room.width() || needs.height() > room.height())
            return QStringLiteral("wraps into %1x%2").arg(needs.width()).arg(needs.height());
        return {};
    }
    const QSize needs = metrics.size(0, label.text());
    if (needs.width() > room.width() || needs.height() > room.height())
        return QStringLiteral("needs %1x%2").arg(needs.width()).arg(needs.height());
    return {};
}

QString buttonFault(const QAbstractButton& button) {
    if (button.text().isEmpty())
        return {};
    const QRect room = buttonRoom(button);
    const QSize needs = captionNeeds(button);
    if (needs.width() > room.width() || needs.height() > room.height())
        return QStringLiteral("needs %1x%2 in %3x%4")
            .arg(needs.width())
            .arg(needs.height())
            .arg(room.width())
            .arg(room.height());
    return {};
}

// Frames are the backgrounds of the controls drawn over them; only what lies in one container is compared.
bool isBackground(const QWidget& control) {
    const auto* frame = qobject_cast<const QFrame*>(&control);
    return frame && !qobject_cast<const QLabel*>(&control) && !control.inherits("QAbstractScrollArea") &&
           !control.inherits("QLineEdit");
}

bool isDecoration(const QWidget& control) {
    return control.inherits("LayoutLine");
}

bool placedTogether(const QWidget* a, const QWidget* b, const QList<QPair<const QWidget*, const QWidget*>>& placed) {
    return placed.contains({a, b}) || placed.contains({b, a});
}

} // namespace

QStringList CutCaptions(const QWidget& window) {
    QStringList faults;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (!shows(*control, window))
            continue;
        QString fault;
        if (const auto* label = qobject_cast<const QLabel*>(control))
            fault = labelFault(*label);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(control))
            fault = buttonFault(*button);
        if (!fault.isEmpty())
            faults.append(describe(*control) + QStringLiteral(": ") + fault);
    }
    return faults;
}

QStringList OverlappingControls(const QWidget& window, const QList<QPair<const QWidget*, const QWidget*>>& placed) {
    QStringList faults;
    QList<const QWidget*> containers{&window};
    for (const QWidget* child : window.findChildren<QWidget*>())
        containers.append(child);
    for (const QWidget* container : containers) {
        if (!shows(*container, window) && container != &window)
            continue;
        QList<const QWidget*> controls;
        for (const QObject* child : container->children()) {
            const auto* control = qobject_cast<const QWidget*>(child);
            if (control && !control->isWindow() && shows(*control, window) && !isDecoration(*control))
                controls.append(control);
        }
        for (int i = 0; i < controls.size(); ++i) {
            const QWidget* a = controls.at(i);
            if (!container->rect().contains(a->geometry()) && container != &window)
                faults.append(describe(*a) + QStringLiteral(" sticks out of ") + describe(*container));
            if (isBackground(*a))
                continue;
            for (int j = i + 1; j < controls.size(); ++j) {
                const QWidget* b = controls.at(j);
                if (isBackground(*b) || placedTogether(a, b, placed))
                    continue;
                if (a->geometry().intersects(b->geometry()))
                    faults.append(describe(*a) + QStringLiteral(" overlaps ") + describe(*b));
            }
        }
    }
    return faults;
}

QStringList BlankButtons(const QWidget& window) {
    QStringList faults;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!shows(*button, window) || qobject_cast<const QCheckBox*>(button) ||
            qobject_cast<const QRadioButton*>(button))
            continue;
        const auto* tool = qobject_cast<const QToolButton*>(button);
        if (button->text().isEmpty() && button->icon().isNull() && !(tool && tool->arrowType() != Qt::NoArrow))
            faults.append(describe(*button));
    }
    return faults;
}

void ScaleText(QWidget& window, qreal factor) {
    QFont font = QApplication::font();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else
        font.setPixelSize(qRound(font.pixelSize() * factor));
    window.setFont(font);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void FitToContents(QWidget& window) {
    QSize size = window.sizeHint();
    if (window.layout() && window.layout()->hasHeightForWidth())
        size.setHeight(window.layout()->totalHeightForWidth(size.width()));
    window.resize(size.expandedTo(window.minimumSizeHint()));
}

void ExpectLooksRight(QWidget& window, const QString& name,
                      const QList<QPair<const QWidget*, const QWidget*>>& placed) {
    // As the window shows once its layouts have taken the last changes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    KeepScreenshot(window, name);
    const QStringList faults = CutCaptions(window) + OverlappingControls(window, placed) + BlankButtons(window);
    EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n" << faults.join(u'\n').toStdString();
}

void ExpectWindowsLookRight(std::initializer_list<LooksWindow> windows) {
    for (const TextScale& scale : TextScales) {
        for (const LooksWindow& entry : windows) {
            const std::unique_ptr<QWidget> window = entry.make();
            ScaleText(*window, scale.factor);
            FitToContents(*window);
            const QString name = QStringLiteral("%1-%2").arg(QString::fromLatin1(entry.name), scale.name);
            QTabWidget* tabs = entry.tabs ? entry.tabs(*window) : nullptr;
            if (!tabs) {
                ExpectLooksRight(*window, name);
                continue;
            }
            for (int tab = 0; tab < tabs->count(); ++tab) {
                tabs->setCurrentIndex(tab);
                ExpectLooksRight(*window, QStringLiteral("%1-tab%2").arg(name).arg(tab));
            }
        }
    }
}

void KeepScreenshot(QWidget& window, const QString& name) {
    const QDir folder(QStringLiteral(TARVIK_SCREENSHOT_DIR));
    folder.mkpath(QStringLiteral("."));
    window.grab().save(folder.filePath(name + QStringLiteral(".png")));
}
