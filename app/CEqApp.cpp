#include "app/CEqApp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "app/TearOffWindowMaker.h"
#include "app/document/CEqDocument.h"
#include "app/document/DocumentMessages.h"
#include "app/window/CEqFrameWnd.h"
#include "app/window/WindowToolServices.h"
#include "app/ClassRegistry.h"
#include "app/DocumentWindows.h"
#include "app/ProgramServices.h"
#include "app/document/OpenDialog.h"
#include "exchange/SpeechOutput.h"
#include "app/UpdateCheck.h"
#include "dialogs/CEqPreferenceDialog.h"
#include "dialogs/CStyleSetManager.h"
#include "editor/core/CEqEdit.h"
#include "foundation/MessageItems.h"
#include "foundation/alerts.h"
#include "layout/CEqnLayout.h"
#include "model/EqTree.h"
#include "model/OpenTypeFontNames.h"
#include "platform/base/Gestalt.h"
#include "platform/base/LException.h"
#include "platform/fonts/Fonts.h"
#include "platform/framework/controls/LStaticText.h"
#include "platform/framework/controls/UPascalText.h"
#include "platform/framework/core/LMenuBar.h"
#include "platform/framework/core/LWindow.h"
#include "platform/framework/core/UDesktop.h"
#include "platform/framework/dialogs/StDialogHandler.h"
#include "preferences/CPref.h"
#include "preferences/PalettePictures.h"
#include "preferences/PrefServices.h"
#include "toolwindows/CNotificationCenter.h"
#include "view/CEqView.h"

CEqApp* theApp = nullptr;
bool bInstanceFlag = false;

namespace {

constexpr SInt32 kOldestSupportedSystem = 0x1060, kNewestSupportedSystem = 0x10EA;
constexpr OSType kApplicationCreator = FourCC("BWKV");
constexpr ResIDT kAboutLayoutID = 2003;
constexpr PaneIDT kAboutCaption = 1001, kAboutMoreButton = 20;
constexpr const char* kEditionName = "Dezodavov Rire Edition";
constexpr const char* kVersionText = "v9.77";
constexpr int kBuildNumber = 63;
constexpr SInt16 kMinAntiAliasedTextSize = 6;  // points; smaller text is drawn in whole pixels
constexpr SInt16 kTemplateRows = 18;
constexpr UInt32 kSecondsBetweenUpdateChecks = 604800;
// Launched by these client programs, the application makes no untitled document.
constexpr OSType kClientSignatures[] = {FourCC("InDn"), FourCC("XPR3"), FourCC("XPRa")};

const unsigned char* PreferenceFileName() {
  static unsigned char name[64];
  name[0] = UInt8(std::char_traits<char>::length(kPrefFileName));
  std::copy_n(kPrefFileName, name[0], name + 1);
  return name;
}

// The process that launched this one is never a client program here: the
// desktop starts the program for the user.
OSType LaunchingSignature() { return FourCC("????"); }

}  // namespace

// ---- Construction and destruction ---------------------------------------------------------

CEqApp::CEqApp(Showing showing) : mShowing(showing) {
  // The preference object reads through the seams as it is made.
  InstallProgramServices();
  mPreferences = std::make_unique<CEqPref>(
      PreferenceFileName(), kApplicationCreator,
      showing == Showing::kDesktop ? CEqPref::PaletteArt::kLoad : CEqPref::PaletteArt::kLeave);
  theApp = this;
  if (const SInt16 message = CheckSystemEnvironment(); message != 0) {
    NoteAlertToUser(kMessageStrings, UInt16(message));
    std::_Exit(1);  // at once: the preferences are not written back
  }
  RegisterApplicationClasses();
  mStyleSets = std::make_unique<CStyleSetManager>();
}

CEqApp::~CEqApp() {
  AbortUpdateCheck();
  StopSpeaking();
  CloseSpeechChannel();
  // The tool windows are saved as they stand now: the windows go next.
  KeepToolWindowPlaces();
  const std::vector<tearoffwindow> templates = tearoffs::Templates(), symbols = tearoffs::Symbols();
  // Documents and their windows go first, while the menus they update exist.
  while (!GetSubCommanders().empty()) delete GetSubCommanders().back();
  DocumentWindows::Reset();
  tearoffs::Templates() = templates;
  tearoffs::Symbols() = symbols;
  mOpenTypeFontNames.clear();
  mStyleSets.reset();
  mPreferences.reset();  // writes every preference back, through the seams (the lists among them)
  tearoffs::Templates().clear();
  tearoffs::Symbols().clear();
  RemoveProgramServices();
  CNotificationCenter::destroy();
  if (theApp == this) theApp = nullptr;
}

SInt16 CEqApp::SystemEnvironmentMessage(OSErr answer, SInt32 version) {
  if (answer != noErr || version > kNewestSupportedSystem) return msg::kSystemTooNew;
  if (version < kOldestSupportedSystem) return msg::kSystemTooOld;
  return 0;
}

SInt16 CEqApp::CheckSystemEnvironment() {
  SInt32 version = 0;
  const OSErr answer = Gestalt(gestaltSystemVersion, &version);
  return SystemEnvironmentMessage(answer, version);
}

bool CEqApp::IsUpdateCheckDue(bool stored, UInt32 now, UInt32 lastCheck) {
  return !stored || UInt32(now - lastCheck) > kSecondsBetweenUpdateChecks;
}

void CEqApp::Initialize() {
  if (mShowing == Showing::kDesktop && CEqPref::sCheckUpdate) {
    SInt32 last = 0;
    const bool stored = CPref::GetValueForKey(kLastUpdateCheckKey, last);
    if (IsUpdateCheckDue(stored, UInt32(std::time(nullptr)), UInt32(last))) CheckLatestVersion(true);
  }
  SetAntiAliasedTextEnabled(!CEqPref::sTurnOffAntiAlias, kMinAntiAliasedTextSize);
}

// ---- First start-up -----------------------------------------------------------------------

void CEqApp::StartingUp(bool makeNewDocument) {
  const bool first = !bInstanceFlag;
  if (first) {
    GenerateToolWindowSym();
    GenerateToolWindowTem();
    for (CommandT command : {12302, 12300, 12301}) ObeyCommand(command, nullptr);
    MakeColorWindow();
    bInstanceFlag = true;
  }
  if (makeNewDocument) ObeyCommand(cmd_New, nullptr);
  if (first) mStyleSets->Initialize();
}

void CEqApp::GenerateToolWindowTem() { GenerateToolWindows(CEqPref::sTemTOWinList, tearoffs::Templates(), true); }

void CEqApp::GenerateToolWindowSym() { GenerateToolWindows(CEqPref::sSymTOWinList, tearoffs::Symbols(), false); }

void CEqApp::GenerateToolWindows(const TornOffRecord (&saved)[kTornOffCount], std::vector<tearoffwindow>& list,
                                 bool templates) {
  const HHandleMgr& pictures = templates ? templateSubPicts : symbolSubPicts;
  // A record no palette window made (a frame no palette has, a top button
  // twice) would give a window that no list holds: never saved, never
  // closed with the others. Only usable records are made again.
  for (SavedTornOff record : UsableTornOffs(saved)) {
    // Both lists hold the top button within its palette (0 to 17).
    const SInt16 kind = templates ? tearoffs::kTemplateKind : tearoffs::kSymbolKind;
    MoveRectInsideScreenBound(record.frame, 5, 5);
    Handle picture = nullptr;
    if (!pictures.Get(UInt32(record.top), &picture) || !picture) continue;
    const SInt16 row = SInt16(templates ? record.top : record.top + kTemplateRows);
    LWindow* window = MakeTearOffWindow(this, kind, row, picture, record.frame, UInt32(record.index));
    if (window) list.push_back({record.frame, record.top, kind, window});
  }
}

LWindow* CEqApp::CreateToolWindow(SInt16 row, Handle picture, const Rect& frame, UInt32 refCon) {
  LWindow* window = MakeTearOffWindow(this, row < kTemplateRows ? 1 : 0, row, picture, frame, refCon);
  if (!window) LException::Throw(kNilPointerError);
  return window;
}

void CEqApp::TearOffPalette(bool templates, SInt16 top, Handle picture, const Rect& frame) {
  std::vector<tearoffwindow>& list = tearoffs::OfKind(templates ? tearoffs::kTemplateKind : tearoffs::kSymbolKind);
  const auto listed = std::find_if(list.begin(), list.end(), [top](const tearoffwindow& t) { return t.row == top; });
  if (listed != list.end()) {
    listed->window->MoveWindowTo(frame.left, frame.top);
    listed->window->Show();
    listed->window->Select();
    listed->window->GetGlobalBounds(listed->frame);
    return;
  }
  const SInt16 kind = templates ? 1 : 0;
  const SInt16 row = SInt16(templates ? top : top + kTemplateRows);
  const UInt32 last = list.empty() ? 0 : UInt32(list.size() - 1);
  if (LWindow* window = MakeTearOffWindow(this, kind, row, picture, frame, last))
    list.push_back({frame, top, kind, window});
}

void CEqApp::ForgetTearOff(LWindow* window) { tearoffs::Forget(window); }

// ---- Documents ------------------------------------------------------------------------------

LDocument* CEqApp::MakeNewDocument() {
  try {
    auto* document = new CEqDocument(this, nullptr);
    document->setMadeFromOutside(false);
    return document;
  } catch (...) {
    return nullptr;  // nothing to show; the failure was reported where it happened
  }
}

CEqDocument* CEqApp::DocumentOfFile(const FSSpec& spec) const {
  for (CEqDocument* document : Documents())
    if (document->UsesFileSpec(spec)) return document;
  return nullptr;
}

void CEqApp::OpenDocument(FSSpec* spec) {
  if (CEqDocument* open = DocumentOfFile(*spec)) {
    open->GetWindow()->Select();
    return;
  }
  CEqDocument* document = nullptr;
  try {
    document = new CEqDocument(this, spec);
  } catch (const LException&) {
    // The file could not be read (one over the size a document is read
    // from among them): said as the command line's export says it.
    CEqDocument::TellUnreadable(*spec, CurrentExceptionText() + ".");
    return;
  }
  if (!document->OpenedFile()) {
    document->Close();  // a message said why; no blank window stays
    return;
  }
  if (document->ReadPlainTextAsAsciiMath())
    NoteAlertToUser(kMessageStrings, docmsg::kReadAsAsciiMath, QuotedName(FSpFileName(*spec)));
  if (CEqPref::sCheckMissingFonts) {
    document->check_dezodavov_doc_fonts();
    ObeyCommand(12299, nullptr);
  }
}

void CEqApp::ChooseDocument() {
  HConditionalDialogs::LFileChooser chooser;
  std::string formatName, second;
  if (!chooser.AskOpenFile(formatName, second)) return;
  // A copy: opening a document may show another chooser.
  std::vector<FSSpec> files = chooser.GetFileDescList();
  for (FSSpec& file : files) OpenDocument(&file);
}

void CEqApp::PrintDocument(FSSpec* spec) {
  const bool wasOpen = DocumentOfFile(*spec) != nullptr;
  OpenDocument(spec);
  CEqDocument* document = DocumentOfFile(*spec);
  if (!document) return;
  document->DoPrint();
  if (!wasOpen && !document->IsModified()) document->Close();
}

CEqDocument* CEqApp::FrontDocument() {
  LWindow* front = UDesktop::FetchTopRegular();
  return front ? dynamic_cast<CEqDocument*>(front->GetSuperCommander()) : nullptr;
}

std::vector<CEqDocument*> CEqApp::Documents() const {
  std::vector<CEqDocument*> documents;
  for (LCommander* sub : GetSubCommanders())
    if (auto* document = dynamic_cast<CEqDocument*>(sub)) documents.push_back(document);
  return documents;
}

// ---- System events --------------------------------------------------------------------------

void CEqApp::HandleAppleEvent(const AppleEvent& event, AppleEvent& reply, AEDesc& result, SInt32 number) {
  switch (number) {
    case ae_OpenApp: {
      const OSType launcher = LaunchingSignature();
      const bool byClient = std::find(std::begin(kClientSignatures), std::end(kClientSignatures), launcher) !=
                            std::end(kClientSignatures);
      StartingUp(!byClient);
      CheckAutoRecoveryFiles();
      return;
    }
    case ae_OpenDoc: StartingUp(false); break;
    case ae_PrintDoc: {
      // One rule for printing by request: each file is opened, printed and
      // closed again unless the user changed it meanwhile.
      const AEDesc* list = event.Find(keyDirectObject);
      if (!list || list->descriptorType != typeAEList) return;
      std::vector<FSSpec> files = list->files;
      for (FSSpec& file : files) PrintDocument(&file);
      return;
    }
    case ae_Quit:
      SaveShowOptionsWhenRemembered();
      DoQuit(event.CodeOr(keyAESaveOptions, kAEAsk));
      return;
    default: break;
  }
  LDocApplication::HandleAppleEvent(event, reply, result, number);
}

void CEqApp::SaveShowOptionsWhenRemembered() {
  if (CEqPref::sRembemberShowOptions) CPref::GetDefault().SavePref();
}

bool CEqApp::AttemptQuitSelf(SInt32) {
  KeepToolWindowPlaces();
  return true;
}

void CEqApp::TakePendingEvents() {
  if (mPendingEvents.empty()) return;
  while (!mPendingEvents.empty()) {
    const AppleEvent event = std::move(mPendingEvents.front());
    mPendingEvents.pop_front();
    AppleEvent reply;
    ReceiveAppleEvent(event, reply);
  }
  // They run after the pass has brought the menus up to date, and may have
  // opened or brought forward a window: the menus and the toolbar show it
  // now rather than at the user's next event.
  UpdateMenus();
}

// A later launch while the program runs: the front window comes forward,
// or, with none left open, an untitled document as a first launch makes.
void CEqApp::DoReopenApp() {
  if (LWindow* front = UDesktop::FetchTopRegular())
    front->Select();
  else
    ObeyCommand(cmd_New, nullptr);
}

// ---- The about box and the preferences ---------------------------------------------------

std::string CEqApp::AboutCaption() {
  char text[64];
  std::snprintf(text, sizeof text, kAboutCaptionFormat, kEditionName, kVersionText, kBuildNumber);
  return text;
}

void CEqApp::ShowAboutBox() {
  StDialogHandler handler(kAboutLayoutID, this);
  LDialogBox* dialog = handler.GetDialog();
  auto* caption = dynamic_cast<LStaticText*>(dialog->FindPaneByID(kAboutCaption));
  if (!caption) LException::Throw(kNilPointerError);
  caption->SetText(AboutCaption());
  if (LPane* more = dialog->FindPaneByID(kAboutMoreButton)) more->Hide();
  dialog->Show();
  for (MessageT message = msg_Nothing; message != msg_OK && message != msg_Cancel;) message = handler.DoDialog();
}

void CEqApp::DoPreferences() {
  if (!UDesktop::FetchTopRegular()) {
    SysBeep(1);
    return;
  }
  RunPreferenceDialog(UDesktop::FetchTopRegular(), CEqPref::sPrefWinTab);
}
