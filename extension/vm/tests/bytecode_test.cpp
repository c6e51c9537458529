// Instruction encoding, the validator and the module builder.
#include <gtest/gtest.h>

#include <cstring>

#include "module/module_record.h"
#include "vm_test_support.h"

// Checks bytecode from two sides: hand-written bytes go through the decoder, and modules put
// together with the module builder are written to a stream, loaded again and inspected.
// HandlerBuilder opens a small handler, the test emits instructions into it, and Finish closes it
// and returns the module's bytes. CodeOf then gives the code for comparison byte by byte, while
// CodeIsValid replaces the code with given bytes and lets the validator judge them. Instructions
// have to be emitted before Finish, which uses the builder up.
TEST(Bytecode, HeadersCarryTheOperandCount) {
  uint32_t operands[kZnScriptMaximumOperands];
  ZnScriptOpcode code;
  uint32_t count;
  // 0x36: invoke with three operands.
  const uint8_t three[] = {0x36, 1, 2, 3};
  // The address is passed by pointer and set back to 0 before each decode, so that each case
  // starts at its own header.
  uint32_t address = 0;
  ASSERT_TRUE(ZnScriptDecodeInstruction(three, sizeof three, &address, &code, &count, operands));
  EXPECT_EQ(code, kZnScriptOpcodeInvoke);
  EXPECT_EQ(count, 3u);
  // 0xF6 0x00: invoke with 15 operands; 0xF6 0xFF: 270, more than allowed.
  std::vector<uint8_t> fifteen = {0xF6, 0x00};
  // The upper four bits of the header hold the operand count and the lower four the opcode. An
  // upper part of 15 means that the next byte is added: 15 + 0x00 is 15 and 15 + 0xFF is 270. The
  // header then takes two bytes, followed here by operands of one byte each.
  fifteen.resize(2 + 15, 0);
  address = 0;
  ASSERT_TRUE(ZnScriptDecodeInstruction(fifteen.data(), static_cast<uint32_t>(fifteen.size()), &address, &code,
                                        &count, operands));
  EXPECT_EQ(count, 15u);
  std::vector<uint8_t> many = {0xF6, 0xFF};
  many.resize(2 + 270, 0);
  address = 0;
  ASSERT_TRUE(ZnScriptDecodeInstruction(many.data(), static_cast<uint32_t>(many.size()), &address, &code, &count,
                                        operands));
  EXPECT_EQ(count, 270u);
  EXPECT_GT(count, kZnScriptMaximumOperands);
  // Running past the end is malformed.
  address = 0;
  // The header still announces three operands, but a length of 3 leaves room for two.
  EXPECT_FALSE(ZnScriptDecodeInstruction(three, 3, &address, &code, &count, operands));
  // The lowest bit of a jump operand is the sign and the rest the distance: 7 is 3 with the bit
  // set, so -3, and 6 is 3 without it.
  EXPECT_EQ(ZnScriptDecodeJumpOperand(7), -3);
  EXPECT_EQ(ZnScriptDecodeJumpOperand(6), 3);
}

TEST(Bytecode, TheOperationTableNamesThirteen) {
  uint32_t count = 0;
  const ZnScriptOperationInfo* table = ZnScriptGetOperationTable(&count);
  // With thirteen operations the codes run from 0 to 12, which is why 14 is described as unknown
  // below.
  ASSERT_EQ(count, 13u);
  EXPECT_STREQ(table[11].name, "assign_array");
  EXPECT_STREQ(table[11].signature, "rr%");
  EXPECT_STREQ(ZnScriptDescribeOpcode(14), "<unknown>");
  ZnScriptOpcode code;
  EXPECT_TRUE(ZnScriptLookupOpcode("invoke_indirect", &code));
  EXPECT_EQ(code, kZnScriptOpcodeInvokeIndirect);
  // Names are matched with their case, so the capital letter makes this lookup fail.
  EXPECT_FALSE(ZnScriptLookupOpcode("Invoke", &code));
}

namespace {

// A builder with one handler of one parameter and one local, to emit into.
struct HandlerBuilder {
  // Null once Finish has used the builder up; the destructor goes by this.
  ZnScriptModuleBuilderRef builder = nullptr;
  // The definition index reserved for the handler, needed again in Finish to export it.
  uint32_t handler = 0;
  uint32_t number = 0;
  // Works from the outside in: a dependency, the type imported from it, the handler type made of
  // that type, and then the handler. The handler is left open on return, so a test can emit at
  // once. The registers handed out are dropped; the tests write 0 for the parameter and 1 for the
  // local.
  HandlerBuilder() {
    ZnScriptModuleBuilderCreate(kZnScriptModuleKindLibrary, ZnNAME("test.built"), &builder);
    uint32_t dependency;
    ZnScriptModuleBuilderAddDependency(builder, ZnNAME("__builtin__"), &dependency);
    uint32_t number_definition;
    ZnScriptModuleBuilderAddImport(builder, dependency, ZnNAME("number"), kZnScriptDefinitionKindType, 0,
                                   &number_definition);
    // An import yields a definition index, while handler types and locals take type indexes; this
    // call turns the one into the other.
    ZnScriptModuleBuilderAddDefinedType(builder, number_definition, &number);
    ZnScriptModuleBuilderBeginHandlerType(builder, number);
    ZnScriptModuleBuilderAddHandlerTypeParameter(builder, kZnHandlerTypeParameterModeIn, ZnNAME("pValue"), number);
    uint32_t type;
    ZnScriptModuleBuilderEndHandlerType(builder, &type);
    ZnScriptModuleBuilderReserveDefinition(builder, kZnScriptDefinitionKindHandler, &handler);
    ZnScriptModuleBuilderBeginHandler(builder, ZnNAME("Run"), type, 0, handler);
    uint32_t reg;
    ZnScriptModuleBuilderAddParameter(builder, &reg);
    ZnScriptModuleBuilderAddLocal(builder, ZnNAME("tLocal"), number, &reg);
  }
  // Returns an empty string when the builder refuses the module, which is how the misuse tests see
  // a failure. Call it once.
  std::string Finish() {
    ZnScriptModuleBuilderEndHandler(builder);
    ZnScriptModuleBuilderAddExport(builder, handler);
    ZnStreamRef stream;
    ZnMemoryOutputStreamCreate(&stream);
    std::string bytes;
    if (ZnScriptModuleBuilderFinish(builder, stream)) {
      void* block = nullptr;
      uint32_t length = 0;
      ZnMemoryOutputStreamFinish(stream, &block, &length);
      bytes.assign(static_cast<char*>(block), length);
      // The finished stream hands over a block that the caller frees; the string has its own copy
      // by now.
      std::free(block);
    }
    // Cleared on failure too, since finishing ends the builder either way and the destructor must
    // not finish it again.
    builder = nullptr;
    ZnValueRelease(stream);
    return bytes;
  }
  // Covers a test that ends without calling Finish, such as the operand count case in
  // MisuseFailsTheBuilder.
  ~HandlerBuilder() {
    if (builder != nullptr) ZnScriptModuleBuilderFinish(builder, nullptr);
  }
};

// The bytecode of the first handler of module bytes.
std::vector<uint8_t> CodeOf(const std::string& bytes) {
  ZnScriptModuleRef module = LoadBytes(bytes);
  EXPECT_NE(module, nullptr) << TakeErrorMessage();
  if (module == nullptr) return {};
  std::vector<uint8_t> code(module->bytecode, module->bytecode + module->bytecode_count);
  ZnScriptModuleRelease(module);
  return code;
}

}  // namespace

using Builder = VmFixture;

TEST_F(Builder, JumpsTakeTwoBytesAndPointForwardOrBack) {
  HandlerBuilder built;
  uint32_t back, ahead;
  // A label is first only a number. Resolving it ties it to the place reached so far, which may
  // come before or after the jumps that use it.
  ZnScriptModuleBuilderDeferLabel(built.builder, &back);
  ZnScriptModuleBuilderDeferLabel(built.builder, &ahead);
  ZnScriptModuleBuilderResolveLabel(built.builder, back);
  uint32_t reset[1] = {1};
  ZnScriptModuleBuilderEmitInstruction(built.builder, kZnScriptOpcodeReset, reset, 1);  // 2 bytes
  uint32_t jump_back[1] = {back};
  ZnScriptModuleBuilderEmitInstruction(built.builder, kZnScriptOpcodeJump, jump_back, 1);  // 3 bytes
  uint32_t jump_ahead[1] = {ahead};
  ZnScriptModuleBuilderEmitInstruction(built.builder, kZnScriptOpcodeJump, jump_ahead, 1);
  ZnScriptModuleBuilderResolveLabel(built.builder, ahead);
  uint32_t result[1] = {0};
  ZnScriptModuleBuilderEmitInstruction(built.builder, kZnScriptOpcodeReturn, result, 1);
  std::vector<uint8_t> code = CodeOf(built.Finish());
  // The reset is at 0, the backward jump at 2, the forward jump at 5 and the return at 8.
  // Distances count from the start of the jump itself: 0 - 2 is -2 and 8 - 5 is 3.
  ASSERT_EQ(code.size(), 2u + 3u + 3u + 2u);
  // The backward jump of 2 bytes is 5 (0x85 0x00); the forward one of 3 is 6.
  EXPECT_EQ(code[2], 0x10);
  // The operand is stored seven bits to a byte, lowest first, with the top bit saying that another
  // byte follows. 5 would fit in one byte but is padded to two, 0x85 0x00, so a short jump has a
  // fixed size.
  EXPECT_EQ(code[3], 0x85);
  EXPECT_EQ(code[4], 0x00);
  EXPECT_EQ(code[6], 0x86);
  EXPECT_EQ(code[7], 0x00);
}

TEST_F(Builder, AFarJumpTakesTheLongerForm) {
  HandlerBuilder built;
  uint32_t end;
  ZnScriptModuleBuilderDeferLabel(built.builder, &end);
  uint32_t jump[1] = {end};
  ZnScriptModuleBuilderEmitInstruction(built.builder, kZnScriptOpcodeJump, jump, 1);
  uint32_t reset[1] = {1};
  // 5000 resets of two bytes put the label about 10000 bytes away. Two operand bytes hold 14 bits,
  // one of them the sign, and so reach no further than 8191.
  for (int i = 0; i < 5000; ++i) ZnScriptModuleBuilderEmitInstruction(built.builder, kZnScriptOpcodeReset, reset, 1);
  ZnScriptModuleBuilderResolveLabel(built.builder, end);
  uint32_t result[1] = {0};
  ZnScriptModuleBuilderEmitInstruction(built.builder, kZnScriptOpcodeReturn, result, 1);
  std::string bytes = built.Finish();
  ASSERT_FALSE(bytes.empty());
  ZnScriptModuleRef module = LoadBytes(bytes);
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(ZnScriptModuleMakeUsable(module)) << TakeErrorMessage();
  uint32_t address = 0, operands[kZnScriptMaximumOperands], count;
  ZnScriptOpcode code;
  ASSERT_TRUE(ZnScriptDecodeInstruction(module->bytecode, module->bytecode_count, &address, &code, &count, operands));
  // The distance includes the jump itself, now four bytes: a header and three operand bytes. As an
  // operand 10004 becomes 20008, which needs 15 bits.
  EXPECT_EQ(ZnScriptDecodeJumpOperand(operands[0]), 4 + 5000 * 2);
  ZnScriptModuleRelease(module);
}

TEST_F(Builder, MisuseFailsTheBuilder) {
  {
    // An unresolved label.
    HandlerBuilder built;
    uint32_t label;
    ZnScriptModuleBuilderDeferLabel(built.builder, &label);
    uint32_t jump[1] = {label};
    ZnScriptModuleBuilderEmitInstruction(built.builder, kZnScriptOpcodeJump, jump, 1);
    // The jump itself can be emitted, as its label might still be resolved later; finishing is
    // where the missing target shows.
    EXPECT_TRUE(built.Finish().empty());
  }
  {
    // Operand counts that do not fit the signature.
    HandlerBuilder built;
    uint32_t two[2] = {0, 1};
    ZnScriptModuleBuilderEmitInstruction(built.builder, kZnScriptOpcodeAssignArray, two, 2);
    // A wrong operand count is noticed at once, before Finish is called.
    EXPECT_TRUE(ZnScriptModuleBuilderHasFailed(built.builder));
  }
  {
    // A reserved definition never defined.
    ZnScriptModuleBuilderRef builder;
    ASSERT_TRUE(ZnScriptModuleBuilderCreate(0, ZnNAME("test.undefined"), &builder));
    uint32_t index;
    ZnScriptModuleBuilderReserveDefinition(builder, kZnScriptDefinitionKindConstant, &index);
    ZnStreamRef stream;
    ZnMemoryOutputStreamCreate(&stream);
    // Reserving promises a later definition, and this builder has none to write for the index.
    EXPECT_FALSE(ZnScriptModuleBuilderFinish(builder, stream));
    ZnValueRelease(stream);
  }
}

// The types differ only in the parameter names pLeft and pOther, and they get the same index.
// Mode, parameter type and return type are the same in both.
TEST_F(Builder, EqualHandlerTypesAreSharedWhateverTheirParameterNames) {
  ZnScriptModuleBuilderRef builder;
  ASSERT_TRUE(ZnScriptModuleBuilderCreate(0, ZnNAME("test.types"), &builder));
  uint32_t any;
  ZnScriptModuleBuilderAddForeignType(builder, ZnSTR("ZnAnyTypeInfo"), &any);
  uint32_t first, second;
  ZnScriptModuleBuilderBeginHandlerType(builder, any);
  ZnScriptModuleBuilderAddHandlerTypeParameter(builder, 0, ZnNAME("pLeft"), any);
  ZnScriptModuleBuilderEndHandlerType(builder, &first);
  ZnScriptModuleBuilderBeginHandlerType(builder, any);
  ZnScriptModuleBuilderAddHandlerTypeParameter(builder, 0, ZnNAME("pOther"), any);
  ZnScriptModuleBuilderEndHandlerType(builder, &second);
  EXPECT_EQ(first, second);
  uint32_t optional, again;
  ZnScriptModuleBuilderAddOptionalType(builder, any, &optional);
  ZnScriptModuleBuilderAddOptionalType(builder, optional, &again);
  // Making an optional type optional again adds nothing, so the same index comes back.
  EXPECT_EQ(optional, again);
  ZnScriptModuleBuilderFinish(builder, nullptr);
}

namespace {

// A module whose handler's code is the bytes given, made usable.
bool CodeIsValid(const std::vector<uint8_t>& handler_code, uint32_t* r_slots = nullptr) {
  // The builder would refuse some of the code under test, so a valid module with a single return
  // is built first and its code is changed after loading.
  HandlerBuilder built;
  uint32_t result[1] = {0};
  ZnScriptModuleBuilderEmitInstruction(built.builder, kZnScriptOpcodeReturn, result, 1);
  std::string bytes = built.Finish();
  // Swap the code in: the handler is the module's last bytes of code.
  ZnScriptModuleRef module = LoadBytes(bytes);
  if (module == nullptr) return false;
  // The module frees its bytecode when it is released, so the replacement has to come from
  // ZnMemoryNew and the old block has to go first.
  ZnMemoryDelete(module->bytecode);
  void* block = nullptr;
  // The extra byte means that even empty code asks for a block of at least one byte.
  ZnMemoryNew(handler_code.size() + 1, &block);
  std::memcpy(block, handler_code.data(), handler_code.size());
  module->bytecode = static_cast<uint8_t*>(block);
  module->bytecode_count = static_cast<uint32_t>(handler_code.size());
  for (uint32_t i = 0; i < module->definition_count; ++i) {
    if (module->definitions[i]->kind != kZnScriptDefinitionKindHandler) continue;
    auto* handler = ZnScriptDefinitionAs<ZnScriptHandlerDefinition>(module->definitions[i]);
    // The handler's range must cover the new code exactly; the old one still describes the two
    // bytes of the single return.
    handler->start_address = 0;
    handler->finish_address = module->bytecode_count;
  }
  // This is where the validator runs; loading the module alone did not check the swapped code.
  bool usable = ZnScriptModuleMakeUsable(module);
  if (r_slots != nullptr && usable) {
    for (uint32_t i = 0; i < module->definition_count; ++i) {
      if (module->definitions[i]->kind == kZnScriptDefinitionKindHandler)
        *r_slots = ZnScriptDefinitionAs<ZnScriptHandlerDefinition>(module->definitions[i])->slot_count;
    }
  }
  // Taken on success as well, so that no error stays pending for the next call.
  std::string message = TakeErrorMessage();
  if (!usable) {
    // The refusals share one message, so it shows that the code was rejected but not which rule
    // rejected it.
    EXPECT_EQ(message, "test.built is not valid - malformed bytecode");
  }
  ZnScriptModuleRelease(module);
  return usable;
}

}  // namespace

TEST_F(Builder, TheValidatorRefusesMalformedCode) {
  // return with two operands, assign_array with two, invoke with one.
  EXPECT_FALSE(CodeIsValid({0x25, 0, 1}));
  // The good return at the end (0x15 0) leaves the instruction before it as the only reason for
  // refusal.
  EXPECT_FALSE(CodeIsValid({0x2B, 0, 1, 0x15, 0}));
  EXPECT_FALSE(CodeIsValid({0x16, 0, 0x15, 0}));
  // A jump out of the handler, a constant that does not exist, 270 operands.
  EXPECT_FALSE(CodeIsValid({0x10, 20, 0x15, 0}));
  // Constant index 9 lies outside the module's constants. In the line above, the jump operand 20
  // means 10 bytes forward in a handler of only 4.
  EXPECT_FALSE(CodeIsValid({0x23, 0, 9, 0x15, 0}));
  std::vector<uint8_t> many = {0xFC, 0xFF};
  // The decoder accepts a count of 270, as the first test shows, so the operand limit has to be
  // enforced by the validator.
  many.resize(2 + 270, 0);
  many.push_back(0x15);
  many.push_back(0);
  EXPECT_FALSE(CodeIsValid(many));
  // Registers up to 4 in a handler of one parameter and one local: 7 slots.
  uint32_t slots = 0;
  // The one sequence here that must pass. Without it, a validator that refused everything would
  // satisfy this test.
  EXPECT_TRUE(CodeIsValid({0x2C, 4, 2, 0x15, 0}, &slots));
  EXPECT_EQ(slots, 7u);
}
