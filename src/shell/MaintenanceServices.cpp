/*
 * Holds the maintenance functions the shell calls, each in a static local made at its first use,
 * so registration does not depend on the order in which files are initialised.
 */
#include "shell/MaintenanceServices.h"

#include <QtGlobal>

namespace {

ConvertV1Function& convertV1() {
    static ConvertV1Function convert;
    return convert;
}

AccountRemovalRecorder& removalRecorder() {
    static AccountRemovalRecorder recorder;
    return recorder;
}

} // namespace

void RegisterConvertV1DatabasesToV2(ConvertV1Function convert) {
    convertV1() = std::move(convert);
}

qint16 ConvertV1DatabasesToV2(QString& folder) {
    // The program registers the conversion at start-up; a call without it is a fault of the program itself.
    if (!convertV1())
        qFatal("The version-1 conversion was called before it was registered");
    return convertV1()(folder);
}

void RegisterAccountRemovalRecorder(AccountRemovalRecorder recorder) {
    removalRecorder() = std::move(recorder);
}

std::shared_ptr<void> RecordAccountRemoval(const QString& name, const QString& file, bool deleteFile,
                                           const QString& browserFolder) {
    // A null handle here can mean that no recorder is registered; a recorder that cannot keep its
    // record raises an error instead.
    return removalRecorder() ? removalRecorder()(name, file, deleteFile, browserFolder) : nullptr;
}
