// The answer and ask statements: the form is the dialog word after the
// keyword (keyword table 2), which decides the operands read and the
// Dialog, Printing or Multimedia operation called. The operations put the
// user's choice into "it" and report cancelling through the result.
#pragma once

#include <cstdint>

// Errors of answer and ask.
enum : uint16_t {
  kZnParseErrorAnswerPageSetup = 11,
  kZnParseErrorAnswerForm = 12,
  kZnParseErrorAnswerTitle = 13,
  kZnParseErrorAskPrompt = 19,
  kZnParseErrorAskDefault = 20,

  kZnExecErrorDialogFailure = 1,
  kZnExecErrorAnswerOperand = 20,
  kZnExecErrorAnswerButton = 21,
  kZnExecErrorDialogTitle = 22,
  kZnExecErrorAskOperand = 29,
};

// The forms: the ids of the dialog words, and 21 for "page setup".
enum : uint32_t {
  kZnDialogFormPlain = 0,
  kZnDialogFormClear = 1,
  kZnDialogFormColor = 2,
  kZnDialogFormEffect = 3,
  kZnDialogFormError = 4,
  kZnDialogFormFile = 5,
  kZnDialogFormFolder = 6,
  kZnDialogFormInformation = 7,
  kZnDialogFormPassword = 8,
  kZnDialogFormPrinter = 9,
  kZnDialogFormProgram = 10,
  kZnDialogFormQuestion = 11,
  kZnDialogFormRecord = 12,
  kZnDialogFormTitled = 13,
  kZnDialogFormWarning = 14,
  kZnDialogFormSheet = 15,
  kZnDialogFormFiles = 16,
  kZnDialogFormTypes = 17,
  kZnDialogFormFolders = 18,
  kZnDialogFormPage = 19,
  kZnDialogFormSetup = 20,
  kZnDialogFormPageSetup = 21,
  kZnDialogFormHint = 22,
};

// Register answer (3) and ask (4) with the statement factory.
void ZnDialogStatementsRegister();
