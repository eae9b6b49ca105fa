#include <gio/gio.h>

#include "platform/folders/Folders.h"

OSErr MoveToTrash(const std::filesystem::path& path) {
  // The local file system's own trash: no session bus, no desktop daemon.
  GFile* file = g_vfs_get_file_for_path(g_vfs_get_local(), path.c_str());
  GError* error = nullptr;
  const gboolean moved = g_file_trash(file, nullptr, &error);
  OSErr result = noErr;
  if (!moved) result = error && error->domain == G_IO_ERROR && error->code == G_IO_ERROR_NOT_FOUND ? fnfErr : ioErr;
  if (error) g_error_free(error);
  g_object_unref(file);
  return result;
}

std::filesystem::path TrashFolder() { return std::filesystem::path(g_get_user_data_dir()) / "Trash"; }
