// Project module of the wizard library. The library's entry, exit and COM
// registration live here once the wizard is built; until then the library
// carries the device libraries' exported functions.
