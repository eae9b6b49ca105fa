/*
 * Runs a small document application on top of LDocApplication: it makes and opens CEqDocuments,
 * builds the File and Window menus and adds typed characters to the front equation. A key press
 * goes from HandleKeyPress to the front window's document and its editor, then back to the frame
 * window for redrawing. Window commands are answered here through DocumentWindows and the other
 * commands go on to the base class. System events wait in mPendingEvents until the base class has
 * finished its pass of the event loop.
 */
#include "app/DocumentShell.h"

#include <cstdio>
#include <utility>

#include "app/CEqDocument.h"
#include "app/CEqFrameWnd.h"
#include "app/DocumentWindows.h"
#include "layout/CEqnLayout.h"
#include "layout/EqLayout.h"
#include "model/EqTree.h"
#include "platform/framework/core/LMenuBar.h"
#include "platform/framework/core/LWindow.h"
#include "platform/framework/core/UDesktop.h"
#include "preferences/CEqPref.h"
#include "view/CEqView.h"

namespace {

constexpr ResIDT kFileMenuID = 129;

// The last row of the equation: where typing goes.
CEq* LastRow(CEq* root) {
  // Follows the last child downwards for as long as it is a box. A root holding a character and
  // then an empty box gives that box; a root that ends in a character, or is empty, gives the root
  // itself. The root must not be null.
  CEq* row = root;
  for (CEq* last = root->m_child; last; last = last->m_child) {
    while (last->m_next) last = last->m_next;
    if (last->m_type != EQTYPE_BOX) break;
    row = last;
  }
  return row;
}

// Adds a character at the end of the equation, as typing at its end would.
void AppendCharacter(CEqEdit& doc, UInt8 character) {
  CEq* row = LastRow(doc.m_root);
  CEq* node = eq_create_node_char(EQCHAR_ONEBYTE, character);
  if (!node) return;
  CEq* last = row->m_child;
  while (last && last->m_next) last = last->m_next;
  // An empty row has no sibling to insert after, so the node becomes its first child instead.
  if (last)
    eq_set_insert_next(last, node);
  else
    eq_set_leaf(row, node);
  doc.set_default(EQSIZE_FULL, node);
  doc.eq_set_all_flag(node, kEqStateNew, 1);
  doc.eq_reset_all_array(node);
  doc.eq_reset_array(row);
  CEqnLayout(doc).set_recalc_flag(node);
  // Starts from the root and not from row, which may lie several boxes deep.
  doc.eq_calc(doc.m_root);
}

CEqDocument* FrontDocument() {
  // Null both when no regular window is open and when the front one belongs to something other
  // than a CEqDocument.
  LWindow* front = UDesktop::FetchTopRegular();
  return front ? dynamic_cast<CEqDocument*>(front->GetSuperCommander()) : nullptr;
}

SMenuItem Item(const char* text, CommandT command, UInt8 key = 0, UInt8 modifiers = 0) {
  return SMenuItem{text, key, modifiers, kNoMark, true, 0, command};
}

}  // namespace

DocumentShell::DocumentShell() {
  eq_use_layout_driver();
  RegisterDocumentWindowClasses();
  InstallDocumentKvfEnvironment();
}

DocumentShell::~DocumentShell() = default;

LDocument* DocumentShell::MakeNewDocument() { return new CEqDocument(this, nullptr); }

void DocumentShell::OpenDocument(FSSpec* spec) {
  // Documents are made with this object as their super commander, so the open ones are found among
  // its sub commanders. A match returns early, with no second document for the file and no font
  // check.
  for (LCommander* sub : GetSubCommanders())
    if (auto* open = dynamic_cast<CEqDocument*>(sub); open && open->UsesFileSpec(*spec)) {
      open->GetWindow()->Select();
      return;
    }
  auto* document = new CEqDocument(this, spec);
  if (CEqPref::sCheckMissingFonts) document->check_dezodavov_doc_fonts();
}

void DocumentShell::MakeDocumentMenus() {
  LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  auto file = std::make_unique<LMenu>(kFileMenuID, "File");
  file->AppendItem(Item("New", cmd_New, 'N'));
  // 0xC9 is the ellipsis in Mac OS Roman, not in UTF-8.
  file->AppendItem(Item("Open\xC9", cmd_Open, 'O'));
  file->AppendItem(Item("Close", cmd_Close, 'W'));
  file->AppendItem(Item("-", cmd_Nothing));
  file->AppendItem(Item("Save", cmd_Save, 'S'));
  file->AppendItem(Item("Save As\xC9", cmd_SaveAs, 'S', kMenuShiftModifier));
  file->AppendItem(Item("Revert", cmd_Revert));
  file->AppendItem(Item("-", cmd_Nothing));
  file->AppendItem(Item("Quit", cmd_Quit, 'Q'));
  bar->InstallMenu(std::move(file), 0);
  // Items 1 to 8 are the tool windows' (none yet); the document windows follow.
  auto windows = std::make_unique<LMenu>(DocumentWindows::kWindowMenuID, "Window");
  // These eight rows fill items 1 to 8, separators included, so the first document window lands on
  // item 9, DocumentWindows::kFirstWindowItem. A row added or removed here has to change that
  // constant too.
  const std::pair<const char*, CommandT> kToolWindowItems[] = {
      {"Main Toolbar", 2212}, {"User Toolbar", 2213},       {"Clip Window", 2214},        {"-", cmd_Nothing},
      {"Reset Positions", 2219}, {"Palettes", 2215}, {"Close All Palettes", 2222}, {"-", cmd_Nothing}};
  for (const auto& [text, command] : kToolWindowItems) windows->AppendItem(Item(text, command));
  bar->InstallMenu(std::move(windows), 0);
}

void DocumentShell::MakeMenuBar() {
  // The bar has to exist first, because MakeDocumentMenus installs into the current menu bar
  // without testing for null.
  mMenuBar = std::make_unique<LMenuBar>();
  MakeDocumentMenus();
}

void DocumentShell::PrintDocument(FSSpec*) { std::fprintf(stderr, "dezodavov: printing is not available yet\n"); }

void DocumentShell::ProcessNextEvent() {
  LDocApplication::ProcessNextEvent();
  while (!mPendingEvents.empty()) {
    // The event leaves the queue before it is handled, so one whose handling throws is not taken
    // again. Events posted during handling join the back and are still taken in this loop. The
    // reply is dropped.
    const AppleEvent event = std::move(mPendingEvents.front());
    mPendingEvents.pop_front();
    AppleEvent reply;
    ReceiveAppleEvent(event, reply);
  }
}

void DocumentShell::DoReopenApp() {
  if (LWindow* front = UDesktop::FetchTopRegular()) front->Select();
}

bool DocumentShell::ObeyCommand(CommandT command, void* ioParam) {
  if (DocumentWindows::IsWindowCommand(command)) {
    if (LWindow* window = DocumentWindows::WindowOfCommand(command)) window->Select();
    return true;
  }
  return LDocApplication::ObeyCommand(command, ioParam);
}

void DocumentShell::FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, UInt16& outMark,
                                      StringPtr outName) {
  if (DocumentWindows::IsWindowCommand(command)) {
    outEnabled = true;
    return;
  }
  LDocApplication::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
}

bool DocumentShell::HandleKeyPress(const EventRecord& event) {
  const UInt8 character = UInt8(event.message & charCodeMask);
  CEqDocument* document = FrontDocument();
  CEqView* view = document ? document->GetEqView() : nullptr;
  // Command and Control combinations go to the framework, as do control characters: Return (0x0D)
  // and Backspace (0x08) are below 0x20, and 0x7F is Delete. 'a' (0x61) and codes from 0x80 up are
  // appended to the equation.
  if (!view || (event.modifiers & (cmdKey | controlKey)) || character < 0x20 || character == 0x7F)
    return LDocApplication::HandleKeyPress(event);
  AppendCharacter(*view->GetEditor(), character);
  document->SetModified(true);
  document->GetFrameWnd()->RedrawEquation(true);
  return true;
}
