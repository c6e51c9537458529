// Records: one value per field of a record type info.
#pragma once

#include "foundation/api.h"

// An immutable record of the first values (one per field, retained), each
// checked against its field's type.
ZN_API bool ZnRecordCreate(ZnTypeInfoRef type, const ZnValueRef* values, uint32_t count, ZnRecordRef* r_record);
// A mutable record with kZnNull in every field.
ZN_API bool ZnRecordCreateMutable(ZnTypeInfoRef type, ZnRecordRef* r_record);
ZN_API bool ZnRecordIsMutable(ZnRecordRef record);

// Field names compare caselessly. Unknown names: false with nothing pending.
ZN_API bool ZnRecordFetchValue(ZnRecordRef record, ZnNameRef field, ZnValueRef* r_value);
ZN_API bool ZnRecordStoreValue(ZnRecordRef record, ZnNameRef field, ZnValueRef value);
// The field at *x_index (start at 0), which then moves on; false after the last.
ZN_API bool ZnRecordIterate(ZnRecordRef record, uint32_t* x_index, ZnNameRef* r_field, ZnValueRef* r_value);

ZN_API bool ZnRecordEncodeAsArray(ZnRecordRef record, ZnArrayRef* r_array);
ZN_API bool ZnRecordDecodeFromArray(ZnArrayRef array, ZnTypeInfoRef type, ZnRecordRef* r_record);

ZN_API bool ZnRecordCopy(ZnRecordRef record, ZnRecordRef* r_copy);
ZN_API bool ZnRecordCopyAndRelease(ZnRecordRef record, ZnRecordRef* r_copy);
ZN_API bool ZnRecordMutableCopy(ZnRecordRef record, ZnRecordRef* r_copy);
ZN_API bool ZnRecordMutableCopyAndRelease(ZnRecordRef record, ZnRecordRef* r_copy);
ZN_API bool ZnRecordCopyAsBaseType(ZnRecordRef record, ZnTypeInfoRef base_type, ZnRecordRef* r_copy);
ZN_API bool ZnRecordCopyAsBaseTypeAndRelease(ZnRecordRef record, ZnTypeInfoRef base_type, ZnRecordRef* r_copy);
ZN_API bool ZnRecordCopyAsDerivedType(ZnRecordRef record, ZnTypeInfoRef derived_type, ZnRecordRef* r_copy);
ZN_API bool ZnRecordCopyAsDerivedTypeAndRelease(ZnRecordRef record, ZnTypeInfoRef derived_type,
                                                ZnRecordRef* r_copy);
