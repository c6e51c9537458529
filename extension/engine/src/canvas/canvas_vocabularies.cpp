// The words that name the numbers the canvas stores (blend modes, gradient
// and effect kinds, effect properties and sources, fill rules, resize
// qualities, joins and caps), looked up without regard to case.
#include "extension/canvas_values.h"
#include "foundation/foundation.h"

namespace {

// The blend-mode slots follow the graphics library's blend-mode table, of
// which only the first 28 have words.
constexpr uint32_t kBlendModeSlots = 54;
// A word's place is the number that is stored, so "source over" is 2 and "luminosity" 27. In this
// and the lists below, moving or inserting a word changes the meaning of stored numbers.
const char* const kBlendModes[] = {
    "clear",          "copy",          "source over", "source in",   "source out", "source atop",
    "destination over", "destination in", "destination out", "destination atop", "xor", "plus darker",
    "plus lighter",   "multiply",      "screen",      "overlay",     "darken",     "lighten",
    "color dodge",    "color burn",    "soft light",  "hard light",  "difference", "exclusion",
    "hue",            "saturation",    "color",       "luminosity"};
const char* const kGradientKinds[] = {"linear", "radial", "conical", "diamond", "spiral", "xy", "sqrtxy"};
const char* const kEffectKinds[] = {"color overlay", "inner shadow", "outer shadow", "inner glow", "outer glow"};
const char* const kEffectProperties[] = {"color", "blend mode", "size", "spread",
                                         "distance", "angle", "knockout", "source"};
const char* const kEffectSources[] = {"edge", "center"};
const char* const kFillRules[] = {"non zero", "even odd"};
const char* const kImageResizeQualities[] = {"none", "low", "medium", "high"};
const char* const kJoinStyles[] = {"bevel", "round", "miter"};
const char* const kCapStyles[] = {"butt", "round", "square"};

// The slots have to be at least as many as the words, because ZnCanvasVocabulariesInitialize
// writes one name per word into an array of that many slots.
struct Vocabulary {
  const char* const* words;
  uint32_t word_count;
  uint32_t slots;
};

// Takes the word count from the array itself. Slots equal the words unless given, as for the blend
// modes with 28 words in 54 slots.
template <size_t N>
constexpr Vocabulary Of(const char* const (&words)[N], uint32_t slots = N) {
  return {words, static_cast<uint32_t>(N), slots};
}

// Indexed by ZnCanvasVocabulary, so the rows have to stay in the order of that enumeration.
const Vocabulary kVocabularies[kZnCanvasVocabularyCount] = {
    Of(kBlendModes, kBlendModeSlots), Of(kGradientKinds), Of(kEffectKinds),
    Of(kEffectProperties),            Of(kEffectSources), Of(kFillRules),
    Of(kImageResizeQualities),        Of(kJoinStyles),    Of(kCapStyles),
};

// The names, indexed by the stored number; null for an empty slot.
ZnNameRef* s_names[kZnCanvasVocabularyCount] = {};

}  // namespace

bool ZnCanvasVocabulariesInitialize() {
  for (uint32_t v = 0; v < kZnCanvasVocabularyCount; ++v) {
    const Vocabulary& vocabulary = kVocabularies[v];
    void* block = nullptr;
    if (!ZnMemoryNewArray(vocabulary.slots, sizeof(ZnNameRef), &block)) return false;
    // Stored before the names are made, so that after a failure halfway
    // ZnCanvasVocabulariesFinalize still finds the block and the names in it. Slots without a word
    // are not written and count on the new block being filled with nulls.
    s_names[v] = static_cast<ZnNameRef*>(block);
    for (uint32_t i = 0; i < vocabulary.word_count; ++i) {
      const char* word = vocabulary.words[i];
      uint32_t length = 0;
      while (word[length] != '\0') ++length;
      if (!ZnNameCreateWithNativeChars(word, length, &s_names[v][i])) return false;
    }
  }
  return true;
}

void ZnCanvasVocabulariesFinalize() {
  for (uint32_t v = 0; v < kZnCanvasVocabularyCount; ++v) {
    // A vocabulary that was never reached by a failed start has no block.
    if (s_names[v] == nullptr) continue;
    for (uint32_t i = 0; i < kVocabularies[v].slots; ++i) ZnValueRelease(s_names[v][i]);
    ZnMemoryDeleteArray(s_names[v]);
    s_names[v] = nullptr;
  }
}

// Counts slots, not words: 54 for the blend modes. An index below this size can therefore still
// have no word.
uint32_t ZnCanvasVocabularyGetSize(ZnCanvasVocabulary vocabulary) {
  return vocabulary < kZnCanvasVocabularyCount ? kVocabularies[vocabulary].slots : 0;
}

// Returns the first slot whose word matches, so "Source Over" gives 2. When nothing matches it
// returns false, throws no error and leaves r_index untouched.
bool ZnCanvasVocabularyLookup(ZnCanvasVocabulary vocabulary, ZnStringRef word, uint32_t* r_index) {
  if (vocabulary >= kZnCanvasVocabularyCount || s_names[vocabulary] == nullptr || word == nullptr) return false;
  for (uint32_t i = 0; i < kVocabularies[vocabulary].slots; ++i) {
    ZnNameRef name = s_names[vocabulary][i];
    if (name != nullptr && ZnStringIsEqualTo(ZnNameGetString(name), word, kZnStringOptionCaselessNormalized)) {
      *r_index = i;
      return true;
    }
  }
  return false;
}

// The name is lent, not retained. Null means an index out of range or a slot without a word, such
// as blend modes 28 to 53.
ZnNameRef ZnCanvasVocabularyGetWord(ZnCanvasVocabulary vocabulary, uint32_t index) {
  if (vocabulary >= kZnCanvasVocabularyCount || s_names[vocabulary] == nullptr ||
      index >= kVocabularies[vocabulary].slots)
    return nullptr;
  return s_names[vocabulary][index];
}
