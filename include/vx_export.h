/* Symbol visibility: the deliverables are built with hidden visibility;
   only names marked VX_EXPORT leave a library. */
#ifndef VX_EXPORT_H
#define VX_EXPORT_H

#if defined(__GNUC__)
#define VX_EXPORT __attribute__((visibility("default")))
#else
#define VX_EXPORT
#endif

#ifdef __cplusplus
#define VX_EXTERN_C_BEGIN extern "C" {
#define VX_EXTERN_C_END }
#else
#define VX_EXTERN_C_BEGIN
#define VX_EXTERN_C_END
#endif

#endif
