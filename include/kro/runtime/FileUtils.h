// File-name routines. Both '/' and '\' separate directories, so names that
// come from files written on other systems split the same way.
#pragma once

#include <string>

namespace kro::platform {

// "dir/sub/name.ext" -> "dir/sub/" (with the separator; "" without one).
std::string ExtractFilePath(const std::string& FileName);
// "dir/sub/name.ext" -> "dir/sub" (without the final separator, except for
// the root "/").
std::string ExtractFileDir(const std::string& FileName);
// "dir/sub/name.ext" -> "name.ext".
std::string ExtractFileName(const std::string& FileName);
// "dir/name.tar.gz" -> ".gz"; "" when the name part has no '.'. A dot in a
// directory name does not count.
std::string ExtractFileExt(const std::string& FileName);
// Replaces the extension of the name part (or appends Extension when there
// is none). Extension includes its dot; "" removes the extension.
std::string ChangeFileExt(const std::string& FileName, const std::string& Extension);
// Appends '/' unless the name already ends in a separator.
std::string IncludeTrailingPathDelimiter(const std::string& Path);
std::string ExcludeTrailingPathDelimiter(const std::string& Path);

// True for an existing file that is not a directory (symbolic links are
// followed).
bool FileExists(const std::string& FileName);
bool DirectoryExists(const std::string& Name);
// True when the file was removed / renamed.
bool DeleteFile(const std::string& FileName);
bool RenameFile(const std::string& OldName, const std::string& NewName);

}  // namespace kro::platform
