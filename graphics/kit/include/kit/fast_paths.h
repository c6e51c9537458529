// The kit's fast paths: loops specialised for a transform kind, a filter
// level or a paint (image rows sampled with SSE2, spans of one source row,
// rectangles blended straight into the device). Each gives exactly the
// pixels of the general code it stands in for; tests turn them off to
// compare the two.
#pragma once

namespace kit {

bool FastPathsEnabled();
void SetFastPathsEnabled(bool enabled);

}  // namespace kit
