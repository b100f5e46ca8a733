// Shared helpers for headless tests live beside this file; this unit keeps the
// support library non-empty.
namespace framlet::testing {
int headlessFixturesAnchor = 0;
}
