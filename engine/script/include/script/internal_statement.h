// The "_internal" statement: the installer's scripts reach the installer's
// services through it ("_internal payload open", "_internal canDeleteFile
// tPath", ...). The statement matches its verb words against a fixed table
// (case-sensitively), parses the verb's operands and, at run time,
// evaluates them and hands them to the installer's operation.
//
// The operations belong to the installer mode, which sits above the script
// library: it installs them at its start-up (ZnInternalVerbsSet). Without
// them every verb that needs one raises the "not available" error.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnExecContext;
class ZnStatement;

// Every operation reports through the result and the context's status as
// its verb specifies; the strings are the evaluated operands.
struct ZnInternalVerbOperations {
  // Whether an archive is open: "payload open" does nothing (and evaluates
  // nothing) while one is.
  bool (*payload_is_open)();
  // Null path: the executable's own ".payload" section.
  void (*payload_open)(ZnExecContext& context, ZnStringRef path);
  void (*payload_close)(ZnExecContext& context);
  void (*payload_list)(ZnExecContext& context);
  void (*payload_describe)(ZnExecContext& context, ZnStringRef item);
  // An empty file: into "it".
  void (*payload_extract)(ZnExecContext& context, ZnStringRef item, ZnStringRef file);
  // Null strings stand for operands that failed to evaluate.
  void (*payload_patch)(ZnExecContext& context, ZnStringRef item, ZnStringRef base, ZnStringRef file);
  void (*list_tasks_with_module)(ZnExecContext& context, ZnStringRef path);
  void (*can_delete_key)(ZnExecContext& context, ZnStringRef key);
  void (*can_delete_file)(ZnExecContext& context, ZnStringRef path);
  void (*show_balloon)(ZnExecContext& context, ZnStringRef title, ZnStringRef text);
};

// Installs the operations (the table is the caller's and must outlive its
// use); null removes them.
void ZnInternalVerbsSet(const ZnInternalVerbOperations* operations);
const ZnInternalVerbOperations* ZnInternalVerbsGet();

// A new, unparsed "_internal" statement (null when memory runs out).
ZnStatement* ZnNewInternalStatement();
