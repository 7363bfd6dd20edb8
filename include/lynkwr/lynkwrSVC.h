/**
 * \file lynkwrSVC.h
 * \brief Services that the runtime runs on an output frame after every application write.
 *
 * Shared by runvex, the generated setup libraries and the application libraries: the
 * layout of these records is part of the contract between them and must not change.
 */

#ifndef LYNKWR_SVC_H_
#define LYNKWR_SVC_H_

#ifdef __cplusplus
extern "C" {
#endif

/** A service: transforms size bytes from src into dst; type is the service's own parameter. */
typedef void (*t_service)(void *dst, void *src, unsigned size, unsigned type);

/** One service call with its own arguments. */
typedef struct {
    unsigned char *pDst;
    unsigned char *pSrc;
    unsigned int size;
    unsigned int type;
    t_service pServiceFunc;
} t_varParamService;

/** The services of one output message, run in order. The setup library leaves them empty. */
typedef struct {
    t_varParamService *pServiceParam;
    unsigned int nServices;
} t_runvexSVC;

#ifdef __cplusplus
}
#endif

#endif /* LYNKWR_SVC_H_ */
