// The pipeline object registers itself when the library is loaded; see hbforms_register.cpp.
namespace hbpipe {
void load() {}
}  // namespace hbpipe
