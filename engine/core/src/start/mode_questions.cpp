// The running mode's answers to the engine's start-up and shutdown questions.
#include "engine/mode_questions.h"

namespace {

void Nothing() {}
bool Yes() { return true; }
bool No() { return false; }

const ZnEngineModeQuestions kPlainProgram = {Nothing, Nothing, Yes, Yes, Yes, No, Nothing};

const ZnEngineModeQuestions* g_questions = &kPlainProgram;

}  // namespace

void ZnEngineSetModeQuestions(const ZnEngineModeQuestions* questions) {
  g_questions = questions != nullptr ? questions : &kPlainProgram;
}

const ZnEngineModeQuestions& ZnEngineGetModeQuestions() { return *g_questions; }
