#pragma once
// Everything a window class needs: forms, the standard controls, control
// arrays, the global objects and the drawing surface.
//
// A window is a class derived from forms::Form. Its controls are members,
// created with the form (and, inside a frame or picture box, their container)
// and given their design-time properties in the constructor; its handlers are
// member functions connected to the events there:
//
//   class frmKakei : public forms::Form {
//     public:
//       frmKakei() : Form("frmKakei") {
//           setCaption("家計簿の選択");
//           txtName.setMaxLenB(20);
//           cmdOK.setDefault(true);
//           cmdMenu.add(0);
//           cmdMenu.add(99);
//           Load.connect([this] { Form_Load(); });
//           QueryUnload.connect(
//               [this](int16_t& cancel, int16_t mode) { Form_QueryUnload(cancel, mode); });
//           cmdOK.Click.connect([this] { cmdOK_Click(); });
//           cmdMenu.connect(&forms::Control::Click,
//                           [this](int16_t index) { cmdMenu_Click(index); });
//       }
//       forms::Event<> ULoadForm;  // a custom event for the window's holder
//       forms::TextBox txtName{*this, "txtName"};
//       forms::Frame fraOpt{*this, "fraOpt"};
//       forms::OptionButton optA{*this, &fraOpt, "optA"};
//       forms::CommandButton cmdOK{*this, "cmdOK"};
//       forms::ControlArray<forms::CommandButton> cmdMenu{*this, "cmdMenu"};
//     private:
//       void Form_Load();
//       ...
//   };
//
// The runtime keeps the original's rules: events run synchronously, in the
// original order, nested to any depth; Show(kModal) is a nested loop that ends
// when the form hides or unloads; unloading puts the controls back to their
// design; nothing loads a form implicitly (ensureLoaded() does it where the
// code relies on a load); errors a window may trap are thrown as forms::Error.
//
// Tests drive windows with no display through forms::TestDriver (or the
// GoogleTest fixture forms::FormsTest), in tests/support/forms:
//
//   driver.expectBox(forms::kYes, "保存しますか");   // the next message box
//   driver.onModal(dlg, [&](forms::Form&) { driver.click(dlg.cmdOK); });
//   driver.type(f.txtName, "我が家");
//   driver.key(f.txtName, forms::kKeyReturn);
//   driver.selectItem(f.cboKind, 2);
//   driver.advance(1000);                            // timers fire in order
//   driver.closeBox(f);                              // Unload with mode 0
#include "platform/forms/Canvas.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Event.h"
#include "platform/forms/Form.h"
#include "platform/forms/Input.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Runtime.h"
#include "platform/forms/Types.h"
