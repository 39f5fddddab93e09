#pragma once

#include "RecordsFixture.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// alice with 80 services and a clean copy of her file, which each case damages afresh.
class DamagedServiceTablesTest : public PasswordScreenTest {
protected:
    static constexpr int ServiceCount = 80;
    const QString DamageText = QStringLiteral("damaged");

    void SetUp() override;

    void restoreCleanFile() const;

    // Damages the services' main index, which reads through but refuses a write, logs alice in through the
    // window and waits until she has been shown the damage report.
    void logInWithDamagedIndex();

    // The services each table loses when page is damaged, as the engine reads them: a page of table rows
    // loses some, any other page none (a page of the file's schema fails the whole file).
    QSet<QString> lostWith(qint64 page, const QString& table) const;

    struct LosingPage {
        qint64 page;
        QSet<QString> lost;
    };

    // A page of the table's rows past its root that loses services and satisfies wanted, with the services it
    // loses.
    std::optional<LosingPage> rowPage(const QString& table, const std::function<bool(const QSet<QString>&)>& wanted);

    QStringList names;
    QHash<QString, qint64> rootPages;
    QString clean;
};
