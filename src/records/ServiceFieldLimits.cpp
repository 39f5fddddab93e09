#include "records/ServiceFieldLimits.h"

#include "storage/StoredTextRoom.h"
#include "storage/UserDBTables.h"
#include "userdb/ServiceRecord.h"

#include <array>

namespace {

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

// Every field but the name is stored enciphered.
bool enciphered(int fieldIndex) {
    return fieldIndex != 0;
}

} // namespace

int ServiceFieldMaxLength(int fieldIndex) {
    return MaxLengths.at(fieldIndex);
}

int ServiceFieldCapacity(int fieldIndex) {
    return StoredTextCapacity(columnSize(fieldIndex), enciphered(fieldIndex));
}

bool ServiceFieldFits(int fieldIndex, const QString& text) {
    return StoredTextFits(text, columnSize(fieldIndex), enciphered(fieldIndex));
}
