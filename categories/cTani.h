#pragma once
// The unit relay: the units window tells every registered window of a pick,
// an add, a replace, a delete and its own closing, with the unit's text and
// code. A window that opens the units window adds itself right before and
// removes itself when it is done. Listeners implement shell::ITaniNotify.
#include "categories/CHimoku.h"

namespace categories {

using shell::cTani;
using shell::gTaniNotify;

}  // namespace categories
