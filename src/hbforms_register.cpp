// Each window of hbforms registers its factory from its own source file when the library
// is loaded; the program calls this so that the linker keeps the library.
namespace hbforms {
void load() {}
}  // namespace hbforms
