#pragma once

#include <string>
#include <string_view>

namespace rt {

// CopyFileA: copies into a temporary file beside the target, syncs it and renames it over
// the target. false on any failure; the target is then untouched and no temporary remains.
// The copy is the owner's alone (0600): it holds the household's data wherever it lies.
bool copy_file_replace(const std::string& from, const std::string& to, bool fail_if_exists = false);

// Removes the temporary files that a copy or an ini write to target leaves when its process
// is killed (".<name>.XXXXXX" beside it). Returns how many were removed.
int remove_stale_temporaries(const std::string& target);

// Tests: the following copies fail after n bytes have been written; -1 turns it off.
void set_copy_fault_after_bytes(long long n);

// CreateDirectoryA: false when it exists already or cannot be made.
bool create_directory(const std::string& path);

// Real path of the running executable.
std::string module_file_name();

// dir + '/' + name without a doubled separator.
std::string join_path(std::string_view dir, std::string_view name);

}  // namespace rt
