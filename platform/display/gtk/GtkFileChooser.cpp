// The file chooser presenter: the desktop's GtkFileChooserDialog, modal over
// the front window, for files to open, a file to save and a folder. A save dialog's panel is the chooser's extra widget; its
// changes call the caller back, which may propose a new name.
#include <cctype>
#include <string>
#include <vector>

#include "platform/display/gtk/GtkBackend.h"
#include "platform/nav/FileChooser.h"

namespace dzgtk {
namespace {

// GTK 3 matches patterns case-sensitively: "*.kvf" becomes "*.[kK][vV][fF]".
std::string CaseBlindPattern(const std::string& pattern) {
  std::string blind;
  for (const char c : pattern) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) {
      blind += '[';
      blind += char(std::tolower(u));
      blind += char(std::toupper(u));
      blind += ']';
    } else {
      blind += c;
    }
  }
  return blind;
}

GtkFileFilter* AddFilter(GtkFileChooser* chooser, const FileFilter& entry) {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, entry.name.c_str());
  for (const std::string& pattern : entry.patterns)
    gtk_file_filter_add_pattern(filter, CaseBlindPattern(pattern).c_str());
  gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
  return filter;
}

// Return typed in the location field opens the file and hides the field,
// which keeps the focus: GTK then hands the key's release to a widget that
// is no longer realized and complains on standard error. Such an event is
// dropped here, as GTK drops it.
gboolean DropKeyOfUnrealizedFocus(GtkWidget* dialog, GdkEvent*, gpointer) {
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog));
  return focus != nullptr && !gtk_widget_get_realized(focus);
}

GtkWidget* NewChooser(const std::string& title, GtkFileChooserAction action, const char* accept) {
  GtkWidget* dialog = gtk_file_chooser_dialog_new(title.c_str(), FrontDesktopWindow(), action, "_Cancel",
                                                  GTK_RESPONSE_CANCEL, accept, GTK_RESPONSE_ACCEPT, nullptr);
  for (const char* signal : {"key-press-event", "key-release-event"})
    g_signal_connect(dialog, signal, G_CALLBACK(DropKeyOfUnrealizedFocus), nullptr);
  return dialog;
}

std::string TakeString(gchar* text) {
  std::string s = text ? text : "";
  g_free(text);
  return s;
}

// ---- The save panel ------------------------------------------------------------------------

enum PopupColumn { kTextColumn, kEnabledColumn };

struct PanelState {
  const SaveFileRequest* request = nullptr;
  GtkFileChooser* chooser = nullptr;
  SavePanelValues values;
  bool building = true;  // the controls are being filled in: nothing the user did
};

void CallBack(PanelState& state, SavePanelControl control) {
  if (state.building || !state.request->panelChanged) return;
  const std::string name = TakeString(gtk_file_chooser_get_current_name(state.chooser));
  const std::string proposed = state.request->panelChanged(control, state.values, name);
  if (proposed != name) gtk_file_chooser_set_current_name(state.chooser, proposed.c_str());
}

void PopupChanged(GtkComboBox* popup, gpointer data) {
  auto& state = *static_cast<PanelState*>(data);
  state.values.popupItem = gtk_combo_box_get_active(popup);
  CallBack(state, SavePanelControl::kPopup);
}

void FirstRadioToggled(GtkToggleButton* radio, gpointer data) {
  auto& state = *static_cast<PanelState*>(data);
  state.values.firstRadio = gtk_toggle_button_get_active(radio);
  CallBack(state, state.values.firstRadio ? SavePanelControl::kFirstRadio : SavePanelControl::kSecondRadio);
}

template <int kField>
void FieldChanged(GtkEditable* field, gpointer data) {
  auto& state = *static_cast<PanelState*>(data);
  state.values.fields[kField] = TakeString(gtk_editable_get_chars(field, 0, -1));
  CallBack(state, kField == 0 ? SavePanelControl::kFirstField : SavePanelControl::kSecondField);
}

template <SavePanelControl kButton>
void ButtonClicked(GtkButton*, gpointer data) {
  CallBack(*static_cast<PanelState*>(data), kButton);
}

gboolean IsSeparator(GtkTreeModel* model, GtkTreeIter* row, gpointer) {
  gchar* text = nullptr;
  gtk_tree_model_get(model, row, kTextColumn, &text, -1);
  return TakeString(text).empty();
}

GtkWidget* NewPopup(const SavePanel& panel, PanelState& state) {
  GtkListStore* items = gtk_list_store_new(2, G_TYPE_STRING, G_TYPE_BOOLEAN);
  for (const SavePanel::Item& item : panel.popup)
    gtk_list_store_insert_with_values(items, nullptr, -1, kTextColumn, item.text.c_str(), kEnabledColumn,
                                      gboolean(item.enabled), -1);
  GtkWidget* popup = gtk_combo_box_new_with_model(GTK_TREE_MODEL(items));
  g_object_unref(items);
  GtkCellRenderer* text = gtk_cell_renderer_text_new();
  gtk_cell_layout_pack_start(GTK_CELL_LAYOUT(popup), text, TRUE);
  gtk_cell_layout_set_attributes(GTK_CELL_LAYOUT(popup), text, "text", kTextColumn, "sensitive", kEnabledColumn,
                                 nullptr);
  gtk_combo_box_set_row_separator_func(GTK_COMBO_BOX(popup), IsSeparator, nullptr, nullptr);
  gtk_combo_box_set_active(GTK_COMBO_BOX(popup), panel.initial.popupItem);
  g_signal_connect(popup, "changed", G_CALLBACK(PopupChanged), &state);
  return popup;
}

GtkWidget* NewField(const std::string& text, GCallback changed, PanelState& state) {
  GtkWidget* field = gtk_entry_new();
  gtk_entry_set_text(GTK_ENTRY(field), text.c_str());
  g_signal_connect(field, "changed", changed, &state);
  return field;
}

// The panel: the pop-up (with its label when it has one), the two radio
// buttons, each text field with its label, and the two buttons, one row
// each, in a grid of two columns.
GtkWidget* NewPanel(const SavePanel& panel, PanelState& state) {
  GtkWidget* grid = gtk_grid_new();
  gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
  gtk_grid_set_column_spacing(GTK_GRID(grid), 12);
  GtkWidget* popup = NewPopup(panel, state);
  if (panel.popupLabel.empty()) {
    gtk_grid_attach(GTK_GRID(grid), popup, 0, 0, 2, 1);
  } else {
    GtkWidget* label = gtk_label_new_with_mnemonic(panel.popupLabel.c_str());
    gtk_label_set_mnemonic_widget(GTK_LABEL(label), popup);
    gtk_grid_attach(GTK_GRID(grid), label, 0, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), popup, 1, 0, 1, 1);
  }
  GtkWidget* first = gtk_radio_button_new_with_label(nullptr, panel.radioLabels[0].c_str());
  GtkWidget* second =
      gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(first), panel.radioLabels[1].c_str());
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(panel.initial.firstRadio ? first : second), TRUE);
  g_signal_connect(first, "toggled", G_CALLBACK(FirstRadioToggled), &state);
  gtk_grid_attach(GTK_GRID(grid), first, 0, 1, 2, 1);
  gtk_grid_attach(GTK_GRID(grid), second, 0, 2, 2, 1);
  const GCallback fieldChanged[2] = {G_CALLBACK(FieldChanged<0>), G_CALLBACK(FieldChanged<1>)};
  for (int i = 0; i < 2; ++i) {
    gtk_grid_attach(GTK_GRID(grid), gtk_label_new(panel.fieldLabels[size_t(i)].c_str()), 0, 3 + i, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), NewField(panel.initial.fields[size_t(i)], fieldChanged[i], state), 1, 3 + i, 1,
                    1);
  }
  GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  const GCallback clicked[2] = {G_CALLBACK(ButtonClicked<SavePanelControl::kFirstButton>),
                                G_CALLBACK(ButtonClicked<SavePanelControl::kSecondButton>)};
  for (int i = 0; i < 2; ++i) {
    GtkWidget* button = gtk_button_new_with_mnemonic(panel.buttonLabels[size_t(i)].c_str());
    g_signal_connect(button, "clicked", clicked[i], &state);
    gtk_box_pack_start(GTK_BOX(buttons), button, FALSE, FALSE, 0);
  }
  gtk_grid_attach(GTK_GRID(grid), buttons, 0, 5, 2, 1);
  gtk_widget_show_all(grid);
  return grid;
}

class DesktopFileChooser final : public FileChooserPresenter {
 public:
  std::vector<std::string> AskOpenFiles(const OpenFilesRequest& request) override {
    GtkWidget* dialog = NewChooser(request.title, GTK_FILE_CHOOSER_ACTION_OPEN, "_Open");
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_select_multiple(chooser, request.multiple);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    // Left to itself the chooser opens on its list of recent files, which
    // holds none of ours: it opens where the last file was chosen, at first
    // where the program was started.
    const std::string folder = mLastOpenFolder.empty() ? TakeString(g_get_current_dir()) : mLastOpenFolder;
    gtk_file_chooser_set_current_folder(chooser, folder.c_str());
    for (size_t i = 0; i < request.filters.size(); ++i) {
      GtkFileFilter* filter = AddFilter(chooser, request.filters[i]);
      if (i == request.shownFilter) gtk_file_chooser_set_filter(chooser, filter);
    }
    std::vector<std::string> paths;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
      GSList* chosen = gtk_file_chooser_get_filenames(chooser);
      for (GSList* at = chosen; at; at = at->next) paths.push_back(TakeString(static_cast<gchar*>(at->data)));
      g_slist_free(chosen);
      if (gchar* shown = gtk_file_chooser_get_current_folder(chooser)) mLastOpenFolder = TakeString(shown);
    }
    gtk_widget_destroy(dialog);
    return paths;
  }

  SaveFileReply AskSaveFile(const SaveFileRequest& request) override {
    const std::string button = request.button.empty() ? "_Save" : request.button;
    GtkWidget* dialog = NewChooser(request.title, GTK_FILE_CHOOSER_ACTION_SAVE, button.c_str());
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    if (!request.folder.empty()) gtk_file_chooser_set_current_folder(chooser, request.folder.c_str());
    gtk_file_chooser_set_current_name(chooser, request.proposedName.c_str());
    PanelState state{&request, chooser, request.panel.initial};
    if (request.hasPanel) gtk_file_chooser_set_extra_widget(chooser, NewPanel(request.panel, state));
    state.building = false;
    SaveFileReply reply;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
      reply.path = TakeString(gtk_file_chooser_get_filename(chooser));
      reply.chosen = !reply.path.empty();
    }
    reply.panel = state.values;
    gtk_widget_destroy(dialog);
    return reply;
  }

  std::string AskChooseFolder(const ChooseFolderRequest& request) override {
    GtkWidget* dialog = NewChooser(request.title, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Select");
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    if (!request.folder.empty()) gtk_file_chooser_set_current_folder(chooser, request.folder.c_str());
    std::string path;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT)
      path = TakeString(gtk_file_chooser_get_filename(chooser));
    gtk_widget_destroy(dialog);
    return path;
  }

 private:
  std::string mLastOpenFolder;
};

}  // namespace

FileChooserPresenter& FileChooserOfDesktop() {
  static DesktopFileChooser chooser;
  return chooser;
}

}  // namespace dzgtk
