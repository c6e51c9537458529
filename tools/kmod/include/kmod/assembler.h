// The module assembler: a small text of definitions, types and handlers
// written in the machine's operations, turned into a module file with the
// module builder.
//
// The text, one statement a line ("--" starts a comment):
//
//   module NAME [plain|application|library|widget]
//   use MODULE                      a dependency, in order
//   import KIND NAME from MODULE    KIND: type, constant, variable, handler,
//                                   property, event (not exported, unless
//                                   a line "export NAME" follows)
//   source "FILE"                   the source file of the positions
//   [private] type NAME is TYPE
//   [private] foreign type NAME binds "FUNCTION"
//   [private] constant NAME is LITERAL
//   [private] variable NAME as TYPE
//   [private] foreign handler NAME(PARAMETERS) returns TYPE [binds "BINDING"]
//   [private] [unsafe] handler NAME(PARAMETERS) returns TYPE
//     local NAME as TYPE
//     at LINE                       the position of what follows
//     LABEL:
//     OPERATION OPERAND ...
//   end handler
//   [private] property NAME [get DEFINITION] [set DEFINITION]
//   [private] event NAME(PARAMETERS) returns TYPE
//   [private] syntax NAME method HANDLER [ARGUMENT ...]
//   group NAME of DEFINITION, DEFINITION ...
//
// Definitions take their indexes in the order of the text (groups after
// the rest); every definition that is not an import or private is
// exported under its name. A type is a definition's name, "nothing" (the
// definition named undefined), "optional TYPE", "foreign "FUNCTION"" or
// "[foreign] handler(PARAMETERS) returns TYPE"; parameters read
// "[in|out|inout] NAME as TYPE". Operands follow the operation's
// signature: registers by parameter or local name or as %N (temporary N),
// constants as literals (integers, reals, "text" with \n \t \" \\, true,
// false, null), definitions by name, labels by name.
#pragma once

#include <string>

// Assembles the text; false with a message that names the line.
bool ZnKmodAssemble(const std::string& text, const std::string& source_name, std::string* r_module,
                    std::string* r_error);
