#pragma once
// Everything a window needs of the complex controls: the flex grid, the tree view and
// its image list, the tab control, the chart, the common dialog, the drive, folder
// and file lists, and the input helpers that aim at cells, nodes and tabs.
#include "platform/forms/Chart.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/ComplexInput.h"
#include "platform/forms/FileLists.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/TabStrip.h"
#include "platform/forms/TreeView.h"
