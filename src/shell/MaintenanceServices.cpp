#include "shell/MaintenanceServices.h"

#include "platform/desktop/MsgBox.h"

namespace {

ConvertV1Function& convertV1() {
    static ConvertV1Function convert;
    return convert;
}

} // namespace

void RegisterConvertV1DatabasesToV2(ConvertV1Function convert) {
    convertV1() = std::move(convert);
}

qint16 ConvertV1DatabasesToV2(QString& folder) {
    if (convertV1())
        return convertV1()(folder);
    MsgBox(QStringLiteral("Importing version 1 databases is not built yet."), mb::Information);
    return 6;
}
