/*
 * Runs the system open and save file dialogs for TOpenDialog and TSaveDialog, and registers their
 * published properties. Execute turns the dialog's string properties and option set into an
 * OPENFILENAMEA record. On the way it converts the '|'-separated filter to the system's
 * NUL-separated form and the option bits to OFN flags. It then lets RunDialog show the open or
 * save dialog and splits the returned name buffer into full paths, which it stores in the file
 * list and FileName. Multi-byte text is walked by lead bytes, so a trail byte equal to '|' or '\\'
 * is never taken for that character.
 */
#include "framework/gui/dialogs.h"
#include "framework/core/typinfo.h"

#include "framework/gui/forms.h"

#include <commdlg.h>

#include <vector>

namespace {

// True for the first byte of a two-byte character in the system's ANSI code page.
bool LeadByte(char c) {
  return IsDBCSLeadByte(static_cast<BYTE>(c)) != FALSE;
}

// True when the last character of s (not the trail byte of a double-byte one) is c.
bool EndsWithChar(const std::string &s, char c) {
  // Steps over whole characters, so a two-byte character whose trail byte is the searched byte
  // does not match. For "C:\\" the walk visits 0, 1 and 2, last is 2, and the result for '\\' is
  // true. An empty string leaves last at npos and gives false.
  size_t i = 0, last = std::string::npos;
  while (i < s.size()) {
    last = i;
    i += (LeadByte(s[i]) && i + 1 < s.size()) ? 2 : 1;
  }
  return last != std::string::npos && last == s.size() - 1 && s[last] == c;
}

// Bit i of options selects flags[i], so the table order must match the TOpenOption names
// registered in RegisterDialogs. ofOldStyleDialog maps to 0 because it only suppresses the
// Explorer flag below. Example: ofReadOnly and ofAllowMultiSelect (bits 0 and 6) give OFN_READONLY
// | OFN_ALLOWMULTISELECT | OFN_EXPLORER.
DWORD DialogFlags(TOpenOptions options) {
  static const DWORD flags[] = {OFN_READONLY,
                                OFN_OVERWRITEPROMPT,
                                OFN_HIDEREADONLY,
                                OFN_NOCHANGEDIR,
                                OFN_SHOWHELP,
                                OFN_NOVALIDATE,
                                OFN_ALLOWMULTISELECT,
                                OFN_EXTENSIONDIFFERENT,
                                OFN_PATHMUSTEXIST,
                                OFN_FILEMUSTEXIST,
                                OFN_CREATEPROMPT,
                                OFN_SHAREAWARE,
                                OFN_NOREADONLYRETURN,
                                OFN_NOTESTFILECREATE,
                                OFN_NONETWORKBUTTON,
                                OFN_NOLONGNAMES,
                                0 /* ofOldStyleDialog */,
                                OFN_NODEREFERENCELINKS,
                                OFN_ENABLEINCLUDENOTIFY,
                                OFN_ENABLESIZING,
                                OFN_EXPLORER};
  DWORD result = 0;
  for (size_t i = 0; i < sizeof flags / sizeof flags[0]; ++i)
    if ((options & (TOpenOptions{1} << i)) != 0)
      result |= flags[i];
  // Explorer style unless the old one is asked for: the old style separates multiple names
  // with blanks, which names may contain.
  if ((options & OpenOption(TOpenOption::ofOldStyleDialog)) == 0)
    result |= OFN_EXPLORER;
  return result;
}

} // namespace

// Replaces each '|' outside a two-byte character with NUL and ends with two NULs, the list
// terminator the dialog reads, so "Text|*.txt" becomes "Text\0*.txt\0\0". A lone lead byte at the
// very end is copied as a single byte.
std::string FilterToDialogFormat(const std::string &filter) {
  std::string out;
  out.reserve(filter.size() + 2);
  for (size_t i = 0; i < filter.size(); ++i) {
    char c = filter[i];
    if (LeadByte(c) && i + 1 < filter.size()) {
      out += c;
      out += filter[++i];
      continue;
    }
    out += c == '|' ? '\0' : c;
  }
  out += '\0';
  out += '\0';
  return out;
}

// Adds a backslash only when folder is non-empty and does not already end in a separator: "C:\\"
// plus "a.txt" gives "C:\\a.txt", while "C:\\dir" gives "C:\\dir\\a.txt".
std::string JoinPath(const std::string &folder, const std::string &name) {
  if (folder.empty() || EndsWithChar(folder, '\\') || EndsWithChar(folder, '/'))
    return folder + name;
  return folder + "\\" + name;
}

// Splits the NUL-separated buffer up to the first empty string or up to size. A single part is
// already a full path and is returned as is. With several parts, the first is the folder and each
// later part is a name joined to it: "C:\\dir\0a\0b\0\0" yields "C:\\dir\\a" and "C:\\dir\\b". An
// empty buffer yields no files.
std::vector<std::string> FilesFromDialogBuffer(const char *buffer, size_t size) {
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < size && buffer[i] != '\0') {
    size_t end = i;
    while (end < size && buffer[end] != '\0')
      ++end;
    parts.emplace_back(buffer + i, end - i);
    i = end + 1;
  }
  if (parts.size() <= 1)
    return parts;
  std::vector<std::string> files;
  for (size_t k = 1; k < parts.size(); ++k)
    files.push_back(JoinPath(parts[0], parts[k]));
  return files;
}

TOpenDialog::TOpenDialog(TComponent *owner)
    : TComponent(owner), files_(std::make_unique<TStringList>()) {}

TOpenDialog::~TOpenDialog() = default;

bool TOpenDialog::Execute() {
  // The buffer starts zeroed. The current FileName seeds it only when at least one NUL remains
  // after the name; otherwise the dialog opens with no name.
  std::vector<char> buffer(kBufferSize, '\0');
  if (fileName_.size() < buffer.size())
    std::copy(fileName_.begin(), fileName_.end(), buffer.begin());
  const std::string filter = FilterToDialogFormat(filter_);

  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  // The active window owns the dialog so the dialog is modal to it; without an active window the
  // main form's window is used.
  ofn.hwndOwner = GetActiveWindow();
  if (ofn.hwndOwner == nullptr && Application != nullptr)
    ofn.hwndOwner = Application->Handle();
  ofn.hInstance = GetModuleHandleA(nullptr);
  // The local filter string must outlive the dialog call, since lpstrFilter points into it. An
  // empty Filter gives the dialog no filter list.
  ofn.lpstrFilter = filter_.empty() ? nullptr : filter.c_str();
  // The dialog counts filters from 1, so an index of 0 or below selects the first filter.
  ofn.nFilterIndex = static_cast<DWORD>(filterIndex_ > 0 ? filterIndex_ : 1);
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrInitialDir = initialDir_.empty() ? nullptr : initialDir_.c_str();
  ofn.lpstrTitle = title_.empty() ? nullptr : title_.c_str();
  ofn.lpstrDefExt = defaultExt_.empty() ? nullptr : defaultExt_.c_str();
  ofn.Flags = DialogFlags(options_);

  // A too-small buffer is the only failure turned into an exception; cancelling and any other
  // error just answer false.
  if (!RunDialog(ofn)) {
    if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL)
      throw Exception("Too many files were selected at once");
    return false;
  }
  std::vector<std::string> files = FilesFromDialogBuffer(buffer.data(), buffer.size());
  // The list is refilled inside one update, so its listeners see the new contents once.
  files_->BeginUpdate();
  files_->Clear();
  for (const std::string &f : files)
    files_->Add(f);
  files_->EndUpdate();
  fileName_ = files.empty() ? std::string() : files.front();
  // Keeps the filter the user ended on, so the next Execute starts there.
  filterIndex_ = static_cast<int>(ofn.nFilterIndex);
  return !files.empty();
}

bool TOpenDialog::RunDialog(OPENFILENAMEA &ofn) {
  return GetOpenFileNameA(&ofn) != FALSE;
}

// Takes the same prepared record as TOpenDialog::RunDialog and shows it as a save dialog.
bool TSaveDialog::RunDialog(OPENFILENAMEA &ofn) {
  return GetSaveFileNameA(&ofn) != FALSE;
}

void RegisterDialogs() {
  // The names are listed in bit order, matching the flag table in DialogFlags.
  static const TEnumInfo optionsInfo{"TOpenOption", {"ofReadOnly",
                                                     "ofOverwritePrompt",
                                                     "ofHideReadOnly",
                                                     "ofNoChangeDir",
                                                     "ofShowHelp",
                                                     "ofNoValidate",
                                                     "ofAllowMultiSelect",
                                                     "ofExtensionDifferent",
                                                     "ofPathMustExist",
                                                     "ofFileMustExist",
                                                     "ofCreatePrompt",
                                                     "ofShareAware",
                                                     "ofNoReadOnlyReturn",
                                                     "ofNoTestFileCreate",
                                                     "ofNoNetworkButton",
                                                     "ofNoLongNames",
                                                     "ofOldStyleDialog",
                                                     "ofNoDereferenceLinks",
                                                     "ofEnableIncludeNotify",
                                                     "ofEnableSizing",
                                                     "ofExplorer"}};
  using D = TOpenDialog;
  RegisterPublishedClass<TOpenDialog, TComponent>(
      "TOpenDialog", {
                         Published::String("Title", &D::Title, &D::SetTitle),
                         Published::String("Filter", &D::Filter, &D::SetFilter),
                         Published::Integer("FilterIndex", &D::FilterIndex, &D::SetFilterIndex),
                         Published::String("InitialDir", &D::InitialDir, &D::SetInitialDir),
                         Published::String("DefaultExt", &D::DefaultExt, &D::SetDefaultExt),
                         Published::String("FileName", &D::FileName, &D::SetFileName),
                         Published::Set("Options", optionsInfo, &D::Options, &D::SetOptions),
                     });
  // TSaveDialog publishes nothing of its own and gets every TOpenDialog property through its base.
  RegisterPublishedClass<TSaveDialog, TOpenDialog>("TSaveDialog", {});
}
