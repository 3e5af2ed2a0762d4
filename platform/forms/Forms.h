#pragma once
// Everything a window class needs: forms, the standard controls, control
// arrays, the global objects and the drawing surface.
#include "platform/forms/Canvas.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Event.h"
#include "platform/forms/Form.h"
#include "platform/forms/Input.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Runtime.h"
#include "platform/forms/Types.h"
