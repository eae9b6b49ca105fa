// One open equation document: it owns its window (and through it the view,
// the editor and the tree) and the file it was read from.
//
// A document is new and untitled (no file), opened and specified (Save
// writes back to its file, in its type), or opened and unspecified (read from
// a picture, EPS, PDF or a file of no known kind: Save asks for a file). It
// is modified while its view carries the modified mark.
//
// Every save passes through Plug_In_DoAESave, which replaces the file whole:
// the old file stays as it was until the new contents are complete on disk,
// and a failed save is reported, keeps the document modified and changes
// neither its file nor its type.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/KVFile.h"
#include "foundation/HString.h"
#include "platform/folders/Folders.h"
#include "platform/framework/core/LDocument.h"
#include "texdialect/TexSymbolNames.h"

class CEq;
class CEqEdit;
class CMlError;
class CEqn;
class CEqFrameWnd;
class CEqView;
struct KvfLoadTables;

// The title (Pascal) and global bounds of the document window that shows
// doc, which saved KVF text names; false when no window shows it.
bool DocumentWindowOf(const CEqn& doc, Str255 title, Rect& bounds);

// The comma-separated names of the fonts the document just opened lacks.
extern HString g_missing_doc_fonts;

class CEqDocument : public LSingleDoc {
 public:
  // With `spec` the document opens that file (a file that gives no equation
  // is reported and leaves an untitled document); without, it is new.
  CEqDocument(LCommander* super, FSSpec* spec);
  // A document edited for a client program in slot `clientSlot`: no file is
  // read and the window keeps the layout's place.
  CEqDocument(LCommander* super, FSSpec* spec, SInt32 clientSlot);
  ~CEqDocument() override;

  // Builds the window from layout 1000 and wires its panes; 'nilP' when a
  // pane is missing or of another class.
  void InitialWindow();
  // The first untitled name no window has: STR# 201/1, then " 2" ... " 511".
  void NameNewDoc();
  // Reads the file into the document by the first route its kind picks;
  // false when nothing could be read.
  bool OpenFile(FSSpec& spec);
  // The KVF text OpenFile would load from the file, made by the same route
  // with no document, no window and no layout, the route's messages and the
  // engine's warnings shown as opening shows them. Nothing when the route
  // gives no KVF text (a TeX dialect piece is read into a document) or
  // nothing: opening the file in a document then reads it and says why.
  static std::optional<std::string> EquationKVFText(const FSSpec& spec);
  // The same of a file whose contents were read already (KVFile): they
  // are handed over, not copied.
  static std::optional<std::string> EquationKVFText(KVFile&& file);
  // Why the file cannot be read at all, in the system's words; empty when
  // it can.
  static std::string UnreadableReason(const FSSpec& spec);
  // The one message for such a file: its name, and the reason as a
  // sentence of its own.
  static void TellUnreadable(const FSSpec& spec, const std::string& reason);
  // The one message for a file read that held no equation: its name, and
  // that no equation could be read from it.
  static void TellNoEquation(const FSSpec& spec);
  // What opening a file tells of a text an importer refused: a limit of the
  // reader as the LaTeX reader tells it ("Illegal Latex format: braces
  // nested deeper than 200 levels"), anything else with "Error while
  // Importing!!" before the engine's message and what it found wrong.
  static std::string ImportRefusal(const CMlError& error);
  // True when every font the document names is installed (an old Variable
  // font name whose partner is installed is renamed); otherwise one caution
  // alert lists the missing ones.
  bool check_dezodavov_doc_fonts();

  bool IsModified() override;
  void SetModified(bool modified) override;
  StringPtr GetDescriptor(Str255 outName) const override;
  bool UsesFileSpec(const FSSpec& spec) const override;
  OSType GetFileType() const override { return mFileType; }
  bool GetFSRef(FSRef& out) const;
  void setMadeFromOutside(bool fromOutside) { mMadeFromOutside = fromOutside; }

  // ---- Saving ----
  // Writes the document as `type` into `file`, replaced whole; the file then
  // gets the type's Finder type and creator, and the document the file and
  // the type. A type it does not write, or nothing to write, gives note
  // 201/67; other failures are told as they happen. False on any failure.
  bool Plug_In_DoAESave(const FSRef& file, OSType type);
  // Plug_In_DoAESave as every save makes it (Save, Save As, the save
  // request, the command line's export): pictures at the export scale, and
  // any failure, an exception included, reported with its reason.
  bool SaveInto(const FSRef& file, OSType type);
  // Whether Plug_In_DoAESave knows the type.
  static bool IsSaveType(OSType type);
  // The one message of a save that failed, with the reason in the system's
  // words.
  static void TellCannotSave(std::string_view reason);
  // The file written whole with its Finder type and creator, or the
  // failure reported.
  static bool WriteData(KVFile& file, std::string_view bytes, OSType fileType, OSType creator);
  // The same with the bytes written as the maker makes them; a maker that
  // fails reports its own failure. See LookAtTarget for `look`.
  static bool WriteData(KVFile& file, const FileBytesMaker& maker, OSType fileType, OSType creator,
                        LookAtTarget look = LookAtTarget::kFirst);
  void DoSave() override;
  bool AskSaveAs(FSSpec& outSpec, bool recordIt) override;
  void DoAESave(FSSpec& spec, OSType type) override;
  // Asks, then reads the file again; nothing for an untitled or unmodified
  // document.
  void DoRevert() override;
  void DoPrint() override;

  // ---- Commands and closing ----
  bool ObeyCommand(CommandT command, void* ioParam) override;
  void FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, UInt16& outMark,
                         StringPtr outName) override;
  void AttemptClose(bool recordIt) override;
  bool AttemptQuitSelf(SInt32 saveOption) override;
  // Whether the equation fits the document's maximum width, or the user
  // agreed to go on (note alert 128); false: drop the command.
  bool CheckMaximumWidth();

  CEqFrameWnd* GetFrameWnd() const;
  CEqView* GetEqView() const { return mEqView; }
  CEqEdit* GetEditor() const;
  KVFile* GetFile() const { return mFile.get(); }
  // Whether the file it was made for gave an equation. Not every kind hands
  // its file to the document (a LaTeX or MathML file is never written back).
  // A document whose file gave nothing is made hidden, after one message,
  // for its maker to close.
  bool OpenedFile() const { return mOpenedFile; }
  // Whether the file is plain text (.txt, .text) that was read as
  // AsciiMath, which takes any words for math ("pineapple" gives pi, n, e,
  // ...): opening it on the desktop says so. A file named as AsciiMath
  // needs no word.
  bool ReadPlainTextAsAsciiMath() const { return mReadPlainTextAsAsciiMath; }
  bool IsNewUntitled() const { return mIsNewUntitled; }
  bool IsMadeFromOutside() const { return mMadeFromOutside; }

  // ---- Auto-recovery ----
  // The folder of the recovery files: "AutoRecovery" in the user data
  // folder; empty when there is no user data folder.
  static std::filesystem::path AutoRecoveryFolder();
  // Makes the document's recovery file, "MMDD-HHMM-N.kvf" in that folder
  // (made when missing; N from the tick count), under a name no file has
  // (exclusive create, a bounded number of names tried), and locks it for as
  // long as the document has it. Without the folder nothing is made; a file
  // that cannot be made is reported once.
  void CreateAutoRecoveryFile();
  static std::string MakeAutoRecoveryFileName(UInt32 ticks);
  // Writes the whole equation into the recovery file, replacing it whole (a
  // file or folder that vanished is made again); the editor's recovery bit
  // is cleared only after a complete write, so a failed one is tried again.
  // False when nothing was written.
  bool SaveAutoRecoveryFile();
  // A normal close: the copy is not needed any more.
  void DeleteAutoRecoveryFile() noexcept;
  KVFile* GetRecoveryFile() const { return mRecoveryFile.get(); }
  UInt32 RecoveryTime() const { return mRecoveryTime; }
  // A document just opened from a recovery file becomes an untitled,
  // modified one titled STR# 201/65 and the title the file holds: closing it
  // asks, Save asks for a file, and its text goes at once into a recovery
  // file of its own. True when that file holds it.
  bool BecomeRecovered();
  // The title and saved date (Mac OS Roman) the last text read named.
  const std::string& LoadedTitle() const { return mLoadedTitle; }
  const std::string& LoadedSavedDate() const { return mLoadedSavedDate; }

  // File > Import TeX of one file's text: its equation as opening the file
  // reads it (the program's packed document, or the first equation as every
  // route reads it), the whole selected; false, with the reason, when there
  // is none.
  bool ImportLatexText(const std::string& text, std::string& reason);
  // MathML text as the document's equation, titled, of type 'MML ' (the
  // program's packed annotation first when asked); a failed import is shown
  // in an alert. With "Open all math tags in each window" the further math
  // elements open as documents "title #2", "title #3" ...
  bool LoadMathML(const std::string& text, const std::string& title);
  // File > Import MathML: each file chosen becomes a new document (under
  // `application`) holding the engine's import of its first math element,
  // titled with the file's name. The first file that cannot be read or
  // imported ends the command (a failed import in an alert, its document
  // left open, empty). False then.
  static bool ImportMathMLFiles(LCommander* application);

  // ---- Routes to outside loaders ----
  // A loader of equation text embedded in another kind of file: true, with
  // the KVF text, when the file holds some.
  using EmbeddedLoader = bool (*)(const KVFile& file, std::string& kvfText);
  enum class Embedded { kPicture, kMetafile, kPostScript, kSVG };
  // Null: the program's own reader of that kind (CLoadKVEPS).
  static void SetEmbeddedLoader(Embedded kind, EmbeddedLoader loader);

 private:
  void MakeWindowAndPlace(FSSpec* spec, bool placeWindow);
  void PlaceWindow(bool fromFile);
  void ApplyViewRate();
  void SetTitle(const std::string& title);

  // Where the KVF text a route makes goes, one text after another in the
  // route's order until one is taken: a document loads it into its editor,
  // EquationKVFText keeps the first.
  using KvfTake = std::function<bool(const std::string& kvf)>;
  // What a LaTeX text gave: the equation taken (the program's packed
  // document, MathType's data, or the text's first equation, read by the TeX
  // dialect or not), what its reading left out, or the reason there is none.
  struct LatexForms {
    bool read = false, packed = false, dialect = false;
    std::vector<std::string> warnings;
    std::string refusal;
  };
  static LatexForms TakeLatexKVF(const std::string& text, const KvfTake& take);
  // What a MathML text gave: its packed document, a conversion (of its TeX
  // annotation, MathType's data or its markup) with what the conversion
  // left out, or nothing (the import refused, or no text taken).
  enum class MathMLForm { kPacked, kConverted, kImportFailed, kNotRead };
  static MathMLForm TakeMathMLKVF(const std::string& text, const KvfTake& take, std::vector<std::string>& warnings);
  // Spoken text or AsciiMath converted to KVF text; kLatex when AsciiMath
  // text is LaTeX.
  enum class MathTextForm { kConverted, kLatex, kFailed };
  static MathTextForm ConvertMathText(bool spoken, const std::string& text, std::string& kvf);
  // MathType's equation data that a MathML or LaTeX file carries as text
  // (it holds `marker`), converted and taken when "Use MTEF data if found
  // in MathML or TeX " is on.
  static bool TakeMathTypeKVF(const std::string& text, std::string_view marker, const KvfTake& take);

  // Routes of OpenFile.
  // Each takes the file over when it reads it.
  bool ReadKVFDocument(std::unique_ptr<KVFile>& file);
  bool ReadEmbedded(Embedded kind, std::unique_ptr<KVFile>& file, const FSSpec& spec);
  bool ReadHandle(const std::string& text, std::unique_ptr<KVFile>& file, const FSSpec& spec);
  // Spoken text or AsciiMath: the file's text converted, then the handle
  // route; a failed conversion is shown in an alert.
  bool ReadMathText(bool spoken, std::unique_ptr<KVFile>& file, const FSSpec& spec);
  // Reads KVF text into the document's editor; false when it holds no tree.
  bool LoadKVFText(const char* text);
  bool LoadKVFText(const std::string& text) { return LoadKVFText(text.c_str()); }
  // LaTeX text: the program's packed document when the text carries one,
  // else its first equation (LatexEquations.h). Warnings are shown in a
  // notice; with "Open all TeX blocks in each window" the further equations
  // open as documents of their own.
  bool ReadLatex(std::unique_ptr<KVFile>& file, const FSSpec& spec);
  void OpenFurtherPieces(const std::string& text, const std::string& name);
  // Sizes the view to the editor's laid-out content.
  void ShowContent();
  void OpenFurtherMathElements(const std::string& text, const std::string& title);
  void FinishMathMLDocument(const std::string& title);
  bool ImportMathML(const std::string& text, const std::string& name);

  bool SaveAsFile(const FSSpec& spec, OSType type);
  void MarkSaved();
  // Client documents hand their contents over to their slot.
  void HandContentsToClient(bool withContents);

  OSType mFileType = kKVFDocumentType;
  CEqView* mEqView = nullptr;
  std::unique_ptr<KVFile> mFile;
  bool mMadeFromOutside = false;
  SInt32 mClientSlot = -1;
  bool mIsNewUntitled = false;
  bool mOpenedFile = false;
  bool mReadPlainTextAsAsciiMath = false;
  std::unique_ptr<KVFile> mRecoveryFile;
  // Held on the recovery file: a later start (another process) leaves it alone.
  FileWriteLock mRecoveryLock;
  UInt32 mRecoveryTime = 0;
  // What the last text read said of its window and view rate.
  Rect mLoadedWinLocation{0, 0, 0, 0};
  SInt32 mLoadedViewRate = 0;
  std::string mLoadedTitle, mLoadedSavedDate;
};
