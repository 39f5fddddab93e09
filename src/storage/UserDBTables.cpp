/*
 * Describes the tables of a user database: for each its name, its columns in order and its
 * indexes. The functions only build and return values and open no database. Preferences comes from
 * a seeded list that yields both its definition and its creation row; the other tables are written
 * out with no creation row. Many text widths are multiples of 8, so a column of that width loses
 * nothing to the block rounding of StoredTextCapacity if it is enciphered.
 */
#include "storage/UserDBTables.h"

using jet::FieldType;

namespace {

// The one source for the Preferences table: a new setting added here appears in the definition and
// in the creation row alike. WINDOWS_AT_STARTUP starts at 0, the first of the three buttons in
// frmSetStartUpWindows. COMBI_VARIOUS_1 shares its name with a column of the master database but
// is a separate value, an Integer starting at 8 where that one is a Long starting at 3.
QList<SeededColumn> preferencesColumns() {
    // The two helpers tie the column type to the C++ type of its value, so a Boolean column cannot
    // be given a number other than true or false by mistake.
    const auto boolean = [](const char* name, bool value) {
        return SeededColumn{TypedColumn(name, FieldType::Boolean), value};
    };
    // The value arrives as an int, but an Integer column holds 16 bits, at most 32767. The largest
    // first value below is 60; a setting that needs more room has to be a Long, like
    // ALWZRD_CHECKBOXES.
    const auto integer = [](const char* name, int value) {
        return SeededColumn{TypedColumn(name, FieldType::Integer), value};
    };
    // Text and Long columns are written out because the helpers cover only Boolean and Integer.
    // Text settings start as empty text, not as a missing value.
    return {
        boolean("SAVE_PASSWORD", false),
        boolean("AUTOLOCKOUT", true),
        boolean("PREDICTIVETEXT", true),
        integer("WINDOWS_AT_STARTUP", 0),
        integer("PWD_WINDOW_SIZE_AT_STARTUP", 2),
        integer("TIME_TO_LOCKOUT", 60),
        boolean("BUFFER_KEYS_DIS", true),
        boolean("HIDE_PWD_PER_RECORD", false),
        boolean("PWD_FOR_SHOW_PWD", false),
        boolean("AUTO_PWD_EN", false),
        boolean("AUTO_PWD_DISPLAYED", false),
        boolean("AUTO_PWD_LOWERCASE", true),
        boolean("AUTO_PWD_UPPERCASE", true),
        boolean("AUTO_PWD_NUMERIC", true),
        integer("AUTO_PWD_LENGTH", 10),
        boolean("SYSTRAY_ICON", true),
        boolean("TASKBAR_PANELS", true),
        integer("LANGUAGE", 0),
        boolean("CUSTOM_FIELD_NAMES", false),
        boolean("SAVE_SCREEN_LAYOUT_ON_EXIT", true),
        integer("MAIN_SCREEN_X", 0),
        integer("MAIN_SCREEN_Y", 0),
        integer("FORMFILLER_X", 0),
        integer("FORMFILLER_Y", 0),
        boolean("USE_CUSTOM_FIELDS", false),
        boolean("EXIT_ON_LOGOUT", false),
        {TextColumn("AVAIL_SCREENS_ON_RESIZE", 40), ""},
        boolean("MOVE_MOUSE_ON_RESIZE", true),
        integer("SYSTRAY_RQD_CLKS", 2),
        integer("SYSTRAY_CLK_ACTION", 0),
        integer("GO_BUTTON_ACTION", 0),
        integer("AUTOLOGIN_DEFAULT_BWSR_OPT", 4),
        integer("AUTOLOGIN_DEFAULT_FILL_OPT", 4),
        {TypedColumn("ALWZRD_CHECKBOXES", FieldType::Long), 0},
        integer("AUTO_PWD_SPECIAL_CHAR", 0),
        integer("AUTO_FORMFILL_PRESSED_ACTION", 0),
        integer("LAST_PWD_RECORD_NO_ON_EXIT", 0),
        integer("LAST_FF_RECORD_NO_ON_EXIT", 0),
        integer("COMBI_VARIOUS_1", 8),
        integer("SPARE1", 0),
        integer("SPARE2", 0),
        {TextColumn("BROWSER_IN_USE", 2), ""},
        {TextColumn("SPARESTRING1", 2), ""},
        integer("LAST_FF_CCARD_RECORD_NO_ON_EXIT", 0),
    };
}

} // namespace

// A Jet text column holds at most 255 characters, and 248 is the largest multiple of 8 below that.
// The comments column is 255 wide, yet enciphered text could use only 248 of it. Code that reaches
// a field by name must use the spelling given here, dailup_user_id included.
jet::TableDef ISPDetailsTableDef() {
    return {"ISPDetails",
            {
                TextColumn("isp_name", 56),
                TextColumn("url", 248),
                TextColumn("username", 104),
                TextColumn("password", 56),
                TextColumn("setup_date", 16),
                TextColumn("last_logged_on", 16),
                TextColumn("main_telephone", 56),
                TextColumn("tech_support", 56),
                TextColumn("comments", 255),
                TextColumn("dailup_user_id", 56),
                TextColumn("dailup_password", 56),
                TextColumn("access_telephone_1", 56),
                TextColumn("access_telephone_2", 56),
                TextColumn("email_logon_code", 56),
                TextColumn("email_password", 56),
                TextColumn("incoming_mail_server", 56),
                TextColumn("outgoing_mail_server", 56),
                TextColumn("ftp_address", 56),
                TextColumn("webspace_username", 56),
                TextColumn("webspace_password", 56),
                TextColumn("web_space", 16),
                TextColumn("news_username", 56),
                TextColumn("news_password", 56),
                TextColumn("main_email_address", 200),
                TextColumn("free_url_address", 200),
            },
            {{"main", "isp_name"}}};
}

// isp_name is the one column this table has in common with ISPDetails, and both index it. Keep the
// two widths equal at 56, or a name that fits one table may be too long for the other. Enciphered,
// 56 is seven blocks: 56 ASCII characters, but only 28 that take two bytes each.
jet::TableDef ISPDetails2TableDef() {
    return {"ISPDetails2",
            {
                TextColumn("isp_name", 56),
                TextColumn("Question_Asked", 248),
                TextColumn("Answer_Given", 248),
                TextColumn("Extra_Comments", 248),
                TextColumn("email1", 104),
                TextColumn("email2", 104),
                TextColumn("password2", 104),
                TextColumn("Pin1", 56),
                TextColumn("Pin2", 56),
                TextColumn("Category", 104),
                TextColumn("Expires", 56),
                TypedColumn("AutoFillStatus", FieldType::Integer),
                TypedColumn("AutoFillBrowserOption", FieldType::Integer),
                TypedColumn("AutoFillFillLevel", FieldType::Integer),
                TextColumn("Spare1", 248),
                TextColumn("SubGroup", 56),
                TextColumn("Version", 56),
                TextColumn("Spare2", 56),
            },
            {{"index_ispdetails2", "isp_name"}}};
}

// "Middle_Initial " stands at ordinal 19, counted from 0, and its trailing space is part of the
// name. A column inserted before it would shift that ordinal and the code relying on it would
// reach a different field, so new columns belong at the end. Date_of_Birth is Text, so the column
// neither checks a date nor sorts by one. The two Byte columns hold 0 to 255.
jet::TableDef PersonalDetailsTableDef() {
    return {"Personal_Details",
            {
                TypedColumn("Record_Number", FieldType::Integer),
                TextColumn("Full_Name", 200),
                TextColumn("email", 104),
                TextColumn("phone", 56),
                TextColumn("Work_Phone", 56),
                TextColumn("Mobile", 56),
                TextColumn("Address1", 104),
                TextColumn("Address2", 104),
                TextColumn("Town", 56),
                TextColumn("City", 56),
                TextColumn("Postcode", 24),
                TextColumn("Country", 56),
                TextColumn("Company_Name", 56),
                TextColumn("Date_of_Birth", 32),
                TextColumn("Sex", 8),
                TextColumn("Web_Site", 104),
                TextColumn("Last_Name", 56),
                TextColumn("State", 40),
                TextColumn("Title", 104),
                TextColumn("Middle_Initial ", 8), // the name ends in a space; the column is reached by ordinal
                TextColumn("Fax_Number", 56),
                TypedColumn("Age", FieldType::Integer),
                TextColumn("Property_Name", 24),
                TextColumn("Property_Number", 8),
                TextColumn("Flat_Number", 8),
                TextColumn("Personal_Record_Identifier", 56),
                TextColumn("County", 32),
                TypedColumn("DaytimePhoneOption", FieldType::Byte),
                TypedColumn("EveningPhoneOption", FieldType::Byte),
            },
            {}};
}

// Card and PIN numbers are Text so that leading zeros survive: "0042" in a number column would
// come back as 42. The dates are Text as well, so sorting on them compares characters. With no
// index defined, keeping Record_Number distinct and in order is up to the code that writes the
// rows.
jet::TableDef CreditCardTableDef() {
    return {"Credit_card_details",
            {
                TypedColumn("Record_Number", FieldType::Integer),
                TextColumn("Issuing_Bank", 56),
                TextColumn("Card_Type", 56),
                TextColumn("Name_on_Card", 56),
                TextColumn("Card_Number", 56),
                TextColumn("Issue", 8),
                TextColumn("Start_Date", 24),
                TextColumn("Expiry_Date", 24),
                TextColumn("Validation_Code", 16),
                TextColumn("Card_Identifier", 56),
                TextColumn("Bank_Contant_No", 24),
                TextColumn("Pin_Number", 16),
                TextColumn("Spare1", 56),
                TextColumn("Spare2", 56),
                TypedColumn("SpareMulti", FieldType::Long),
            },
            {}};
}

// The two fixed columns come first and the numbered ones are appended, which puts Misc_1 at
// ordinal 2 and, in general, Misc_n at n + 1, up to Misc_16 at 17.
jet::TableDef MiscDetailsTableDef() {
    jet::TableDef def{
        "Misc_details", {TypedColumn("Record_Number", FieldType::Integer), TextColumn("Comments", 248)}, {}};
    // The width depends on the number: Misc_1 to Misc_4 get 248, Misc_5 gets 56, and Misc_6 to
    // Misc_16 get 40. Moving a value to another number can therefore cut its room from 248
    // characters to 40.
    for (int i = 1; i <= 16; ++i)
        def.fields.append(TextColumn(QStringLiteral("Misc_%1").arg(i), i <= 4 ? 248 : i == 5 ? 56 : 40));
    return def;
}

// This gives only the shape of the table; the first values come from PreferencesCreationRow and
// have to be added as a row.
jet::TableDef PreferencesTableDef() {
    return SeededTableDef("Preferences", preferencesColumns());
}

// The list is built anew here, but it has no changing input, so names and order match the
// definition.
RowValues PreferencesCreationRow() {
    return SeededRow(preferencesColumns());
}

// Spare1 must stay as wide as Actual_Pwd: during a password change it holds the same data key,
// wrapped under the new password key. SpareInt1 and SpareInt2 have no member in UserDBHeader, so
// code working through that struct does not carry them.
jet::TableDef HeaderTableDef() {
    return {"Header",
            {
                TextColumn("Username", 40),
                TypedColumn("Which_OWH_Used", FieldType::Integer),
                TypedColumn("Main_Encryption_Method_used", FieldType::Integer),
                TypedColumn("Date_Created", FieldType::Date),
                TextColumn("Actual_Name", 100),
                TextColumn("Short_Description", 255),
                TypedColumn("Last_Date_Changed", FieldType::Date),
                TypedColumn("Last_Known_Backup_Date", FieldType::Date),
                TextColumn("Checksum", 100),
                TextColumn("Last_Recorded_backup_Location", 255),
                TextColumn("Actual_Pwd", 255),
                TextColumn("Version", 20),
                TextColumn("Spare1", 255),
                TextColumn("Spare2", 255),
                TextColumn("Spare3", 255),
                TextColumn("Spare4", 255),
                TypedColumn("SpareInt1", FieldType::Integer),
                TypedColumn("SpareInt2", FieldType::Integer),
            },
            {}};
}

// The index on Service_Name finds the rows of one service, but promises nothing about the order
// among rows with the same name; code that needs them by Event_Order_Position has to sort.
// Parent_Frame_Number is a Long of 32 bits, whereas Page_Number and Window_Frame_Number are 16-bit
// Integers, so a value from the first may not fit the others.
jet::TableDef AutoFillFieldsTableDef() {
    return {"AutoFillFields",
            {
                TextColumn("Service_Name", 56),
                TypedColumn("Associated_Field", FieldType::Integer),
                TypedColumn("Event_Order_Position", FieldType::Integer),
                TextColumn("Field_ID", 248),
                TextColumn("Field_Name", 248),
                TextColumn("Field_Type", 248),
                TextColumn("Field_Element", 248),
                TextColumn("Value_To_Set", 248),
                TypedColumn("Checkbox_Value", FieldType::Boolean),
                TypedColumn("Dropdown_Index", FieldType::Integer),
                TypedColumn("Parent_Frame_Number", FieldType::Long),
                TextColumn("Image_Source", 255),
                TextColumn("Image_Alternative", 248),
                TypedColumn("Page_Number", FieldType::Integer),
                TypedColumn("Window_Frame_Number", FieldType::Integer),
                TextColumn("Parent_Form_Name", 248),
                TextColumn("Parent_Form_ID", 248),
                TextColumn("Parent_Form_Action", 248),
            },
            {{"indexAFServiceName", "Service_Name"}}};
}
