#include "records/ServiceFieldLimits.h"

#include "storage/UserDBTables.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/ServiceRecord.h"

#include <array>

namespace {

constexpr int CipherBlockSize = 8;

constexpr std::array<int, ServiceRecord::FieldCount> MaxLengths = {
    56, 200, 104, 56, 16, 16,  56,  56,  248, 56,  56,  56,  56,  56, 56, 56,  56, 50,
    56, 56,  16,  56, 56, 200, 200, 248, 248, 248, 104, 104, 104, 56, 56, 104, 56,
};

// The size of the field's column: fields 0 to 24 are the first table's columns in order, 25 to 34 the
// second table's columns after its copy of the name.
int columnSize(int fieldIndex) {
    if (fieldIndex < ServiceRecord::FirstSecondTableField)
        return ISPDetailsTableDef().fields.at(fieldIndex).size;
    return ISPDetails2TableDef().fields.at(fieldIndex - ServiceRecord::FirstSecondTableField + 1).size;
}

} // namespace

int ServiceFieldMaxLength(int fieldIndex) {
    return MaxLengths.at(fieldIndex);
}

int ServiceFieldCapacity(int fieldIndex) {
    const int size = columnSize(fieldIndex);
    // Cipher text comes in whole blocks.
    return fieldIndex == 0 ? size : size - size % CipherBlockSize;
}

bool ServiceFieldFits(int fieldIndex, const QString& text) {
    const QString stored = fieldIndex == 0 ? text : EncryptString(text, ENC_BLOWFISH);
    return stored.size() <= columnSize(fieldIndex);
}
