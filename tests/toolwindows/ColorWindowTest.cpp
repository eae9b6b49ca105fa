// The colour window over a front document: what each button does to the
// two lists, the document's table and the Colour menu; the backgrounds;
// the information lines; the document list following the front document.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ToolWindowTest.h"
#include "editor/core/CEqEdit.h"
#include "layout/EqLayout.h"
#include "platform/alerts/Alerts.h"
#include "platform/framework/controls/LArrowControls.h"
#include "platform/framework/controls/LControl.h"
#include "platform/framework/controls/LTableView.h"
#include "platform/framework/controls/LEditText.h"
#include "platform/framework/core/LMenuBar.h"
#include "platform/framework/core/URegistrar.h"
#include "platform/framework/dialogs/FrameworkClasses.h"
#include "platform/resources/Resources.h"
#include "tests/support/LayoutTestSupport.h"
#include "tests/support/PortPicture.h"
#include "tests/support/TestOutput.h"
#include "tests/support/TestTrees.h"
#include "tests/support/UsKeys.h"
#include "toolwindows/CColorListBox.h"
#include "toolwindows/CColorNameDlg.h"
#include "toolwindows/CColorWindow.h"
#include "toolwindows/HUnitEditText.h"
#include "view/CEqView.h"

namespace twtest {
namespace {

COLOR_UNIT Rgb(const std::string& name, UInt16 r, UInt16 g, UInt16 b) {
  COLOR_UNIT c{};
  c.model = kColorModelRGB;
  c.kind = kColorKindProcess;
  c.components[0] = r;
  c.components[1] = g;
  c.components[2] = b;
  c.rgb = RGBColor{r, g, b};
  c.weight = 1.0f;
  c.overprint = kOverprintAuto;
  PStrSet(c.name, name, 63);
  return c;
}

std::vector<std::string> Names(const CColorTable* table) {
  std::vector<std::string> names;
  COLOR_UNIT c{};
  for (SInt32 i = 0; table != nullptr && table->getByIndex(UInt32(i), &c) == 0; ++i)
    names.emplace_back(PStrView(c.name));
  return names;
}

std::string Message(SInt16 list, SInt16 index) {
  Str255 text;
  GetIndString(text, list, index);
  return std::string(PStrView(text));
}

void EmptyTable(CColorTable& table) {
  while (table.getUsedCount() > 0) table.remove(0);
}

class ColorWindow : public ToolWindowTest {
 public:
  void SetUp() override {
    ToolWindowTest::SetUp();
    eq_use_layout_driver();
    ResetAlerts();
    RegisterFrameworkClasses();
    URegistrar::RegisterClass<CColorWindow>(CColorWindow::class_ID);
    URegistrar::RegisterClass<CColorListBox>(CColorListBox::class_ID);
    URegistrar::RegisterClass<CColorNameDlg>(CColorNameDlg::class_ID);
    URegistrar::RegisterClass<HUnitEditText>(HUnitEditText::class_ID);
    EmptyTable(CEqn::m_UserDefinedColorTable);
    CEqn::m_UserDefinedColorTable.setFactoryDefineColor();
    menus = std::make_unique<LMenuBar>(CEqApp_MenuBar);
    view = MakeDocument(window);
    colours = UReanimator::CreateObject<CColorWindow>(CColorWindow::kLayoutID, app);
    colours->Show();
    Run();
  }
  void TearDown() override {
    ToolWindowTest::TearDown();
    menus.reset();
    URegistrar::Reset();
    ResetAlerts();
    EmptyTable(CEqn::m_UserDefinedColorTable);
  }

  static CEqView* MakeDocument(LWindow* in) {
    SViewInfo image;
    image.imageSize = SDimension32{300, 180};
    return new CEqView(dztest::PaneAt(CEqView::class_ID, in, 10, 10, 300, 180), image);
  }
  CEqEdit& Doc() const { return *view->GetEditor(); }
  CColorTable& DocTable() const { return *Doc().m_colors; }
  CColorListBox& List(PaneIDT id) const { return *dynamic_cast<CColorListBox*>(colours->FindPaneByID(id)); }
  CColorListBox& AppList() const { return List(CColorWindow::kApplicationList); }
  CColorListBox& DocList() const { return List(CColorWindow::kDocumentList); }
  LControl& Control(PaneIDT id) const { return *dynamic_cast<LControl*>(colours->FindPaneByID(id)); }
  std::string Title(PaneIDT id) const {
    Str255 title;
    Control(id).GetDescriptor(title);
    return std::string(PStrView(title));
  }
  static SInt32 Selected(const CColorListBox& list) {
    Point cell;
    return list.get_last_select_cell(cell) ? cell.v : -1;
  }
  void Say(MessageT message) { colours->ListenToMessage(message, nullptr); }
  // The list becomes the keyboard target, which makes it the active list.
  void Activate(CColorListBox& list) { LCommander::SwitchTarget(&list); }
  // Adds a colour to the document's table (as a document read from a file
  // holds it) and shows it.
  UInt32 DocColour(const COLOR_UNIT& c) {
    DocTable().append(c);
    colours->FollowDocument(&Doc());
    return UInt32(DocTable().getUIDFromIndex(UInt32(DocTable().getUsedCount() - 1)));
  }
  bool Modified() const { return (Doc().m_Status & CEqEdit::kStatusModified) != 0; }
  std::vector<std::string> Alerts() const {
    std::vector<std::string> texts;
    for (const ShownAlert& a : AlertsShown()) texts.push_back(a.params[0]);
    return texts;
  }
  // The Colour menu's items after its own five.
  std::vector<std::string> MenuColours(std::string* checked = nullptr) const {
    std::vector<std::string> items;
    LMenu* menu = menus->FetchMenu(kColorMenuID);
    for (SInt16 i = 6; menu != nullptr && i <= menu->CountItems(); ++i) {
      items.push_back(menu->GetItem(i).text);
      EXPECT_EQ(menu->GetItem(i).command, kFirstColorCommand + i - 6);
      if (checked != nullptr && menu->GetItem(i).mark == kCheckMark) *checked = menu->GetItem(i).text;
    }
    return items;
  }
  // The colour editor dialog, opened by the message and answered by the
  // steps. The person answers the front window, which the floating window
  // would be: it stays out of the way meanwhile.
  void Dialog(MessageT message, std::vector<DialogDriver::Step> steps) {
    colours->Hide();
    FrontWindowPerson person(std::move(steps));
    Say(message);
    EXPECT_TRUE(person.IsDone());
    colours->Show();
  }
  static void Name(DialogDriver& d, const std::string& name) { d.Retype(FourCC("clna"), name); }
  static void Field(DialogDriver& d, PaneIDT field, const std::string& text) {
    auto* edit = static_cast<LEditText*>(d.Find(field));
    edit->SetText(text);
    edit->BroadcastMessage(field, edit);
  }
  static void Ok(DialogDriver& d) { d.Click(900); }

  static constexpr ResIDT CEqApp_MenuBar = 128;
  std::unique_ptr<LMenuBar> menus;
  CEqView* view = nullptr;
  CColorWindow* colours = nullptr;
};

const std::vector<std::string> kNormal = {"Normal Text"};

// Each action from a document whose table holds Normal Text, and, where the
// case says, the colours it adds: the lists, the table, the alerts and the
// Colour menu after it.
TEST_F(ColorWindow, WhatEachActionLeaves) {
  const std::string inUse = Message(201, 70);
  struct Case {
    const char* name;
    std::function<void(ColorWindow&)> action;
    std::vector<std::string> document;  // the document's table after it
    SInt32 documentRow;                  // the document list's selection
    std::vector<std::string> alerts;
    bool modified;
  };
  const std::vector<Case> cases = {
      {"New with a name another has but for case: 72 and the dialog again",
       [](ColorWindow& t) {
         t.Activate(t.DocList());
         t.Dialog(CColorWindow::kNewButton, {[](DialogDriver& d) { Name(d, "NORMAL TEXT"); }, Ok,
                                             [](DialogDriver& d) { Name(d, "Sky"); }, Ok});
         COLOR_UNIT sky{};
         t.DocTable().getByIndex(1, &sky);
         EXPECT_EQ(sky.overprint, kOverprintAuto) << "the model's setting, not the radio's id";
       },
       {"Normal Text", "Sky"}, 1, {Message(201, 72)}, true},
      {"copy White to a document without it: id 1 at row 1",
       [](ColorWindow& t) {
         t.DocColour(Rgb("Teal", 0, 0x8000, 0x8000));
         t.AppList().select_one_cell(Point{1, 0});
         t.Say(CColorWindow::kCopyToDocument);
         EXPECT_EQ(t.DocTable().getUIDFromIndex(1), 1);
       },
       {"Normal Text", "White", "Teal"}, 1, {}, true},
      {"copy a colour the document has, named in another case: only selected",
       [](ColorWindow& t) {
         CEqn::m_UserDefinedColorTable.append(Rgb("Teal", 0, 0x8000, 0x8000));
         t.AppList().refreshColorList();
         t.AppList().select_one_cell(Point{SInt16(t.AppList().getRowsShown() - 1), 0});
         t.DocColour(Rgb("TEAL", 0, 0x8000, 0x8000));
         t.Doc().m_Status = 0;
         t.Say(CColorWindow::kCopyToDocument);
       },
       {"Normal Text", "TEAL"}, 1, {}, false},
      {"Edit into an existing colour: nothing",
       [](ColorWindow& t) {
         t.DocColour(Rgb("Red", 0xFFFF, 0, 0));
         t.DocColour(Rgb("Blue", 0, 0, 0xFFFF));
         t.Doc().m_Status = 0;
         t.Activate(t.DocList());
         t.DocList().select_one_cell(Point{2, 0});
         t.Dialog(CColorWindow::kEditButton, {[](DialogDriver& d) {
                                                Field(d, 2101, "255");
                                                Field(d, 2103, "0");
                                                Name(d, "red");
                                              },
                                              Ok});
       },
       {"Normal Text", "Red", "Blue"}, 2, {}, false},
      {"delete Normal Text: 70",
       [](ColorWindow& t) {
         t.Activate(t.DocList());
         t.Say(CColorWindow::kDeleteButton);
       },
       kNormal, 0, {inUse}, false},
      {"delete the last row: the new last row is selected",
       [](ColorWindow& t) {
         t.DocColour(Rgb("Red", 0xFFFF, 0, 0));
         t.DocColour(Rgb("Blue", 0, 0, 0xFFFF));
         t.Activate(t.DocList());
         t.DocList().select_one_cell(Point{2, 0});
         t.Say(CColorWindow::kDeleteButton);
       },
       {"Normal Text", "Red"}, 1, {Message(201, 71)}, true},
      {"delete a colour the equation uses: 70",
       [](ColorWindow& t) {
         const UInt32 red = t.DocColour(Rgb("Red", 0xFFFF, 0, 0));
         t.Doc().m_Status = 0;
         t.Doc().m_root->m_child->m_color = red;
         t.Activate(t.DocList());
         t.DocList().select_one_cell(Point{1, 0});
         t.Say(CColorWindow::kDeleteButton);
       },
       {"Normal Text", "Red"}, 1, {inUse}, false},
      {"delete a colour only an undone action holds: 70",
       [](ColorWindow& t) {
         const UInt32 red = t.DocColour(Rgb("Red", 0xFFFF, 0, 0));
         t.Doc().m_Status = 0;
         t.Doc().m_current_color = red;
         t.view->RunCommand([](CEqEdit& e) { return e.EChar('y'); });
         t.view->RunCommand([](CEqEdit& e) { return e.m_ActionMgr.Undo(); });
         t.Doc().m_current_color = 0;
         t.Doc().m_Status = 0;
         t.Activate(t.DocList());
         t.DocList().select_one_cell(Point{1, 0});
         t.Say(CColorWindow::kDeleteButton);
       },
       {"Normal Text", "Red"}, 1, {inUse}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Doc().SetContent(eqtest::Box({eqtest::Char('x')}), 1);
    Doc().m_ActionMgr.Clear();
    EmptyTable(DocTable());
    DocTable().setDefaultDocumentColor();
    colours->FollowDocument(&Doc());
    Activate(AppList());
    Doc().m_Status = 0;
    ResetAlerts();
    c.action(*this);
    EXPECT_EQ(Names(&DocTable()), c.document);
    EXPECT_EQ(DocList().getRowsShown(), SInt32(c.document.size()));
    EXPECT_EQ(Selected(DocList()), c.documentRow);
    EXPECT_EQ(Alerts(), c.alerts);
    EXPECT_EQ(Modified(), c.modified);
    EXPECT_EQ(MenuColours(), c.document);
  }
}

// Apply with a block selected colours it as one undoable step, and the
// colour becomes the one new characters take (checked in the menu).
TEST_F(ColorWindow, ApplyColoursTheSelectionUndoably) {
  Doc().SetContent(eqtest::Box({eqtest::Char('a'), eqtest::Char('b')}), 1);
  const UInt32 red = DocColour(Rgb("Red", 0xFFFF, 0, 0));
  Doc().ed_select_all();
  Activate(DocList());
  DocList().select_one_cell(Point{1, 0});
  Say(CColorWindow::kApplyButton);
  EXPECT_EQ(Doc().m_root->m_child->m_color, red);
  EXPECT_EQ(Doc().m_current_color, red);
  colours->updateColorMenu();
  std::string checked;
  MenuColours(&checked);
  EXPECT_EQ(checked, "Red");
  ASSERT_EQ(Doc().m_ActionMgr.Undo(), 1);
  EXPECT_EQ(Doc().m_root->m_child->m_color, 0u);
}

// A list longer than its frame (twelve colours of the user's after the
// nine factory ones) shows its scroll bar, which moves its rows a row an
// arrow and a page a page area; the navigation keys move them too while the
// list takes the keys, and the bar follows. The last colour, reached so,
// is chosen by a click and applied.
TEST_F(ColorWindow, ALongListScrollsByItsBarAndKeysToItsLastColour) {
  for (UInt16 i = 1; i <= 12; ++i)
    CEqn::m_UserDefinedColorTable.append(Rgb("Mine " + std::to_string(i), UInt16(i * 5000), 0x4000, 0x8000));
  AppList().refreshColorList();  // as the window shows them after a start
  auto* bar = dynamic_cast<LScrollBar*>(colours->FindPaneByID(CColorWindow::kApplicationScrollBar));
  ASSERT_NE(bar, nullptr);
  const SInt32 rows = AppList().CountRows(), seen = AppList().VisibleCells().bottom - 1;
  ASSERT_EQ(rows, 21);
  EXPECT_EQ(bar->GetMaxValue(), rows - seen);
  EXPECT_EQ(bar->GetValue(), 0);
  driver = DialogDriver(colours);
  const auto top = [this] { return AppList().VisibleCells().top; };
  SDimension16 size;
  bar->GetFrameSize(size);
  // The down arrow at the bar's foot, then the page area above it.
  Run({[&](DialogDriver& d) { d.ClickAt(CColorWindow::kApplicationScrollBar, Point{SInt16(size.height - 6), 7}); }});
  EXPECT_EQ(top(), 2);
  EXPECT_EQ(bar->GetValue(), 1);
  Run({[&](DialogDriver& d) { d.ClickAt(CColorWindow::kApplicationScrollBar, Point{SInt16(size.height - 22), 7}); }});
  EXPECT_EQ(top(), 2 + seen - 1);
  EXPECT_EQ(bar->GetValue(), seen);
  // Home and End while the list takes the keys; the bar follows.
  Activate(AppList());
  Run({[](DialogDriver& d) { d.Key(kVK_Home, 0x01); }});
  EXPECT_EQ(top(), 1);
  EXPECT_EQ(bar->GetValue(), 0);
  Run({[](DialogDriver& d) { d.Key(kVK_End, 0x04); }});
  EXPECT_EQ(AppList().VisibleCells().bottom, rows + 1);
  EXPECT_EQ(bar->GetValue(), bar->GetMaxValue());
  SavePicture("colour-list-scrolled");
  EXPECT_TRUE(dztest::WritePortPng(colours->GetMacPort(), dztest::TestOutputPath("toolwindows/colour-list-end.png")));
  // The last row, clicked and applied to the document's selection.
  Doc().SetContent(eqtest::Box({eqtest::Char('a')}), 1);
  colours->FollowDocument(&Doc());
  Doc().ed_select_all();
  const Rect last = AppList().CellRect(STableCell{rows, 1});
  Rect frame;
  AppList().CalcLocalFrameRect(frame);
  Run({[&](DialogDriver& d) {
    d.ClickAt(CColorWindow::kApplicationList, Point{SInt16(last.top + 4 - frame.top), SInt16(10)});
  }});
  COLOR_UNIT chosen{};
  AppList().getSelectedColor(&chosen);
  EXPECT_EQ(PStrView(chosen.name), "Mine 12");
  Say(CColorWindow::kApplyButton);
  COLOR_UNIT applied{};
  ASSERT_GE(DocTable().getByUID(Doc().m_root->m_child->m_color, &applied), 0);
  EXPECT_EQ(PStrView(applied.name), "Mine 12");
}

// A click on a colour leaves its list the keys: Down moves to the next
// colour and chooses it as a click does (Edit is enabled), End shows the
// last row (the list is a row longer than its frame); the first other key
// goes to the document's window, which takes the keys from then on.
TEST_F(ColorWindow, AfterAClickTheNavigationKeysMoveThroughTheList) {
  window->Select();
  driver = DialogDriver(colours);
  const Rect second = AppList().CellRect(STableCell{2, 1});
  Rect frame;
  AppList().CalcLocalFrameRect(frame);
  Run({[&](DialogDriver& d) {
    d.ClickAt(CColorWindow::kApplicationList, Point{SInt16(second.top + 4 - frame.top), SInt16(10)});
  }});
  ASSERT_EQ(Selected(AppList()), 1);
  EXPECT_TRUE(AppList().IsTarget()) << "the click gave the list the keys";
  Control(CColorWindow::kEditButton).Disable();
  Run({[](DialogDriver& d) { d.Key(kVK_DownArrow, 0x1F); }});
  EXPECT_EQ(Selected(AppList()), 2);
  EXPECT_TRUE(Control(CColorWindow::kEditButton).IsEnabled()) << "the row reached is chosen";
  ASSERT_GT(AppList().CountRows(), AppList().VisibleCells().bottom - 1);
  Run({[](DialogDriver& d) { d.Key(kVK_End, 0x04); }});
  EXPECT_EQ(AppList().VisibleCells().bottom, AppList().CountRows() + 1);
  Run({[](DialogDriver& d) { d.Key(dztest::kKeyA, 'a'); }});
  EXPECT_FALSE(AppList().IsTarget());
  EXPECT_TRUE(window->IsOnDuty()) << "the document's window takes the keys again";
}

// The backgrounds: of the caret's box, of the frame around it, of the
// document, with the buttons' titles; Normal Text and no row refused.
TEST_F(ColorWindow, Backgrounds) {
  CEq* framed = laytest::Framed(eqtest::Box({eqtest::Char('a')}), BOX_STYLE_ALL);
  Doc().SetContent(eqtest::Box({eqtest::Char('x'), framed}), 1);
  const UInt32 red = DocColour(Rgb("Red", 0xFFFF, 0, 0));
  Activate(DocList());
  CEq* inner = framed->m_child;
  CEq* frame = inner->m_next;
  Doc().m_Caret.box = inner;
  Doc().m_Caret.node = nullptr;

  DocList().select_one_cell(Point{1, 0});
  Say(CColorWindow::kBoxBackButton);
  EXPECT_EQ(inner->m_back_color, red);
  EXPECT_EQ(Title(CColorWindow::kBoxBackButton), Message(223, 17));
  Say(CColorWindow::kBoxBackButton);
  EXPECT_EQ(inner->m_back_color, 0u);
  EXPECT_EQ(Title(CColorWindow::kBoxBackButton), Message(223, 16));

  Say(CColorWindow::kFullBackButton);
  EXPECT_EQ(frame->m_back_color, red) << "inside a frame: its fill";
  EXPECT_EQ(Title(CColorWindow::kFullBackButton), Message(223, 24));
  Say(CColorWindow::kFullBackButton);
  EXPECT_EQ(frame->m_back_color, 0u);
  EXPECT_EQ(Title(CColorWindow::kFullBackButton), Message(223, 23));
  ASSERT_EQ(Doc().m_ActionMgr.Undo(), 1);
  EXPECT_EQ(frame->m_back_color, red) << "undoable";

  Doc().m_Caret.box = Doc().m_root;
  Doc().m_Caret.node = nullptr;
  Say(CColorWindow::kFullBackButton);
  EXPECT_EQ(Doc().m_back_color, red) << "outside: the document's";
  EXPECT_EQ(Title(CColorWindow::kFullBackButton), Message(223, 19));
  Say(CColorWindow::kFullBackButton);
  EXPECT_EQ(Title(CColorWindow::kFullBackButton), Message(223, 18));

  ResetAlerts();
  DocList().select_one_cell(Point{0, 0});
  Say(CColorWindow::kBoxBackButton);
  EXPECT_EQ(Alerts(), std::vector<std::string>{Message(223, 20)});
  EXPECT_EQ(Doc().m_root->m_back_color, 0u);
  DocList().SetValue(0);
  const long beeps = BeepCount();
  Say(CColorWindow::kBoxBackButton);
  EXPECT_EQ(BeepCount(), beeps + 1);

  // A frame that cannot be filled: the full background button goes.
  Doc().m_Caret.box = inner;
  frame->SetParamLong(0, 39);
  colours->updateButtons();
  EXPECT_FALSE(Control(CColorWindow::kFullBackButton).IsEnabled());
  frame->SetParamLong(0, 38);
  colours->updateButtons();
  EXPECT_TRUE(Control(CColorWindow::kFullBackButton).IsEnabled());
}

TEST(ColorWindowTexts, InformationLines) {
  COLOR_UNIT gray{};
  gray.model = kColorModelGray;
  struct Case {
    COLOR_UNIT colour;
    const char* line;
  };
  auto grey = [&](UInt16 brightness) {
    COLOR_UNIT c = gray;
    c.components[0] = brightness;
    return c;
  };
  COLOR_UNIT spot = Rgb("", 0xFFFF, 0, 0x7FFF);
  spot.model = kColorModelCMYK;
  spot.kind = kColorKindCustom;
  spot.overprint = kOverprintNever;
  COLOR_UNIT web = Rgb("", 0, 0xFFFF, 0xFFFF);
  web.model = kColorModelWeb;
  const std::vector<Case> cases = {
      {grey(65535), "Gray: 0%"},
      {grey(0), "Gray: 100%"},
      {grey(32767), "Gray: 50%"},
      {Rgb("", 0xFFFF, 0, 0), "RGB: 255, 0, 0   Process"},
      {web, "Web RGB: #00 FF FF   Process"},
      {spot, "CMYK: 100%, 0%, 50%, 0%   Spot Overprint Never"},
  };
  for (const Case& c : cases) EXPECT_EQ(CColorWindow::ValuesLine(c.colour), c.line);
  EXPECT_EQ(CColorWindow::SwatchName(Rgb("Twenty-three characters", 0, 0, 0)), "Twenty-three character");
}

// The document list follows the front document and forgets one that
// closes; without a document it is empty and the application list active.
TEST_F(ColorWindow, TheDocumentListFollowsTheFrontDocument) {
  DocColour(Rgb("Red", 0xFFFF, 0, 0));
  LWindow* second = new LWindow(dztest::WindowAt(60, 80, 320, 200), app);
  CEqView* other = MakeDocument(second);
  other->GetEditor()->m_colors->append(Rgb("Green", 0, 0xFFFF, 0));
  second->Show();
  second->Select();
  Activate(DocList());
  Run();
  Say(CColorListBox::msg_DocumentListTarget);
  EXPECT_EQ(colours->Document(), other->GetEditor());
  EXPECT_EQ(Names(DocList().getColorTable()), (std::vector<std::string>{"Normal Text", "Green"}));
  EXPECT_EQ(MenuColours(), (std::vector<std::string>{"Normal Text", "Green"}));

  colours->ForgetDocument(other->GetEditor());
  EXPECT_EQ(DocList().getColorTable(), nullptr);
  EXPECT_EQ(DocList().getRowsShown(), 0);
  EXPECT_EQ(colours->ActiveList(), CColorWindow::kApplicationColors);
  delete second;  // closed under the sanitizers with the window open
  Run();  // draws with the first document at the front again
  EXPECT_EQ(Names(DocList().getColorTable()), (std::vector<std::string>{"Normal Text", "Red"}));
  EXPECT_TRUE(dztest::WritePortPng(colours->GetMacPort(), dztest::TestOutputPath("toolwindows/colour-window.png")));
}

}  // namespace
}  // namespace twtest
