// Phone numbers as first-version users typed them, converted and filled into a page's one phone box.

#include "V1Fixtures.h"

#include "formfill/FieldValues.h"
#include "maintenance/V1RecordMapping.h"

namespace {

TEST_F(MappingTest, ConvertedPhonesFillOneBoxAsWritten) {
    const struct {
        QString v1;
        QString areaCode;
        QString number;
        QString box; // the page's one phone box
    } cases[] = {
        {"0121 496 0000 ext 12", "0121", "496 0000 ext 12", "0121 496 0000 ext 12"},
        {"+44 121 496 0000 x2", "+44", "121 496 0000 x2", "+44 121 496 0000 x2"},
        {"+44 (0)121 496 0000", "+44", "(0)121 496 0000", "+44 (0)121 496 0000"},
        {"07700 900 123 ext 4", "07700", "900 123 ext 4", "07700 900 123 ext 4"},
        {"(0121) 496 0000 x 123", "(0121)", "496 0000 x 123", "(0121) 496 0000 x 123"},
        {"0121 4960000", "", "0121 4960000", "0121 4960000"},
        {"01214960000", "", "01214960000", "01214960000"},
        // A number without a blank is cut where its last 16 characters start.
        {"00441234567890123456", "0044", "1234567890123456", "0044 1234567890123456"},
    };
    QList<jet3::Row> identities;
    QList<jet3::Row> cards;
    QList<jet3::Row> misc;
    for (int n = 1; n <= int(std::size(cases)); ++n) {
        identities.append({n, QStringLiteral("Name%1").arg(n), {}, cases[n - 1].v1});
        cards.append({n, QStringLiteral("Bank%1").arg(n)});
        misc.append(jet3::Row{n});
    }
    useV1Tables(v1::userDatabase({}, identities, cards, misc));
    ASSERT_EQ(ImportV1FormFillerRecords(), 0);
    for (int n = 1; n <= int(std::size(cases)); ++n) {
        const auto& c = cases[n - 1];
        SCOPED_TRACE(c.v1.toStdString());
        const FormFillerRecord rec = identity(n);
        EXPECT_EQ(QStringList({rec.PersonalDetails.Phone_AreaCode1, rec.PersonalDetails.Phone}),
                  QStringList({c.areaCode, c.number}));
        // The form filler window shows the parts as stored, a blank between them.
        EXPECT_EQ(GetFFFieldForTextBox(rec, 3).toString().trimmed(), c.box);
        clsFormFillerDataItem data;
        static_cast<FormFillerPersonalDetails&>(data.PersonalDetails) = rec.PersonalDetails;
        EXPECT_EQ(GetFieldValue(ffc::HomePhone, data, {}), c.box);
    }
}

} // namespace
