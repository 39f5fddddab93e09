#include "records/ServiceFieldCaptions.h"

#include <array>

namespace {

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

struct SecondCaption {
    int labelIndex;
    const char* caption;
};

constexpr SecondCaption SecondCaptions[] = {
    {1000, "Name"}, {1005, "Date"}, {1006, "Tel"},    {1007, "Tel"},    {1011, "Tel"},
    {1012, "Tel"},  {1013, "Code"}, {1015, "Server"}, {1016, "Server"}, {1018, "Web"},
    {1019, "Web"},  {1020, "Size"}, {1021, "News"},   {1022, "News"},   {1024, "Web"},
};

} // namespace

QString ServiceFieldCaption(int labelIndex) {
    if (labelIndex >= 0 && labelIndex < static_cast<int>(FieldCaptions.size()))
        return QString::fromLatin1(FieldCaptions[labelIndex]);
    for (const SecondCaption& second : SecondCaptions) {
        if (second.labelIndex == labelIndex)
            return QString::fromLatin1(second.caption);
    }
    return QString();
}
