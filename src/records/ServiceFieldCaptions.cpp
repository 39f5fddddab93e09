/*
 * Turns label numbers into caption text for two windows that share one list of field names. The
 * editor's lookup reads that list first and then a few second captions, while the password
 * screen's lookup tries its own split captions first and falls back on the editor's for the rest.
 */
#include "records/ServiceFieldCaptions.h"

#include <array>

namespace {

// The position is the field number, so inserting or reordering an entry shifts the caption of each
// field after it.
constexpr std::array<const char*, 35> FieldCaptions = {
    "Service",
    "URL",
    "Username",
    "Password",
    "Setup Date",
    "Last Logged On",
    "Main Telephone",
    "Tech Support",
    "Comments",
    "Dialup User ID",
    "Dialup PWD",
    "Access Tel no. 1",
    "Access Tel no. 2",
    "E-mail Logon Code",
    "E-mail Password",
    "Incoming Mail",
    "Outgoing Mail",
    "FTP Address",
    "Webspace Username",
    "Webspace Password",
    "Max Webspace",
    "News Username",
    "News Password",
    "E-mail Address",
    "Free URL Address",
    "Question Asked",
    "Answer Given",
    "Extra Comments",
    "Email 1",
    "Email 2",
    "Password 2",
    "Pin 1",
    "Pin 2",
    "Category",
    "Expires",
};

struct LabelCaption {
    int labelIndex;
    const char* caption;
};

// The editor's second captions.
constexpr LabelCaption SecondCaptions[] = {{1000, "Name"}, {1015, "Server"}, {1016, "Server"}};

// The password screen splits some captions over two labels, the second a short one beside the box.
constexpr LabelCaption ISPDetailsSplitCaptions[] = {
    {5, "Last Logged"}, {1005, "On"},    {6, "Main"},        {1006, "Tel"},   {7, "Tech Support"},  {1007, "Tel"},
    {11, "Access Tel"}, {1011, "no. 1"}, {12, "Access Tel"}, {1012, "no. 2"}, {13, "E-mail Logon"}, {1013, "Code"},
    {15, "Incoming"},   {1015, "Mail"},  {16, "Outgoing"},   {1016, "Mail"},  {18, "Webspace"},     {1018, "User"},
    {19, "Webspace"},   {1019, "PWD"},   {20, "Webspace"},   {1020, "Size"},  {21, "News"},         {1021, "User"},
    {22, "News"},       {1022, "PWD"},   {24, "Free Web"},   {1024, "URL"},
};

template <std::size_t N> const char* captionIn(const LabelCaption (&captions)[N], int labelIndex) {
    for (const LabelCaption& entry : captions) {
        if (entry.labelIndex == labelIndex)
            return entry.caption;
    }
    return nullptr;
}

} // namespace

QString ServiceFieldCaption(int labelIndex) {
    if (labelIndex >= 0 && labelIndex < static_cast<int>(FieldCaptions.size()))
        return QString::fromLatin1(FieldCaptions[labelIndex]);
    // For an unlisted number captionIn gives nullptr, which fromLatin1 turns into a null QString.
    return QString::fromLatin1(captionIn(SecondCaptions, labelIndex));
}

QString ISPDetailsFieldCaption(int labelIndex) {
    if (const char* split = captionIn(ISPDetailsSplitCaptions, labelIndex))
        return QString::fromLatin1(split);
    // From 1000 up the editor's second captions must not show through: 1000 gives "" here but
    // "Name" in the editor. Below that, label 4 has no split entry and falls back to "Setup Date".
    return labelIndex < 1000 ? ServiceFieldCaption(labelIndex) : QString();
}
