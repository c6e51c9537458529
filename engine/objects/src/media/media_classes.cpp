/*
 * Ties each media class to its stack file tag, its object type and two functions, one making an
 * empty object and one copying an existing one. Registering hands the stack code the address of
 * each table entry, and unregistering passes the same addresses again.
 */
#include "media/media_classes.h"

#include <new>

#include "objects/audio_clip.h"
#include "objects/color_palette.h"
#include "objects/eps.h"
#include "objects/magnifier.h"
#include "objects/player.h"
#include "objects/stack_children.h"
#include "objects/stack_file.h"
#include "objects/video_clip.h"

namespace {

template <typename Class>
ZnObject* Create() {
  return new (std::nothrow) Class;
}
template <typename Class>
ZnObject* Copy(const ZnObject& source) {
  // The cast is unchecked: source must really be a Class, so each table row has to pair a type
  // with its own Copy.
  return new (std::nothrow) Class(static_cast<const Class&>(source));
}

// Kept at file scope because pointers to the entries are handed out.
const ZnStackChildClass kClasses[] = {
    {kZnStackFileTagAudioClip, kZnObjectTypeAudioClip, Create<ZnAudioClip>, Copy<ZnAudioClip>},
    {kZnStackFileTagVideoClip, kZnObjectTypeVideoClip, Create<ZnVideoClip>, Copy<ZnVideoClip>},
    {kZnStackFileTagPlayer, kZnObjectTypePlayer, Create<ZnPlayer>, Copy<ZnPlayer>},
    {kZnStackFileTagEps, kZnObjectTypeEps, Create<ZnEps>, Copy<ZnEps>},
    {kZnStackFileTagColorPalette, kZnObjectTypeColorPalette, Create<ZnColorPalette>, Copy<ZnColorPalette>},
    {kZnStackFileTagMagnifier, kZnObjectTypeMagnifier, Create<ZnMagnifier>, Copy<ZnMagnifier>},
};

}  // namespace

void ZnMediaRegisterClasses() {
  // Loops by reference; a by-value loop variable would register the address of a temporary copy.
  for (const ZnStackChildClass& media_class : kClasses) ZnStackRegisterChildClass(&media_class);
}

void ZnMediaUnregisterClasses() {
  for (const ZnStackChildClass& media_class : kClasses) ZnStackUnregisterChildClass(&media_class);
}
