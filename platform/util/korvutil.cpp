#include "korvan/korvutil.h"

int kvu_kor_full_get_net_rich(void *, int, int, const void *, int, korvanU32, korvanU32, int,
                              int, int)
{
    return -1;
}

int kvu_kor_full_get_net_rich3(void *, int, int, const void *, int, korvanU32, korvanU32, int,
                               int, int, int, const void *)
{
    return -1;
}

int kvu_kor_inner_get_net_rich(void *, int, int, const void *, int, int, int)
{
    return -1;
}

int kvu_kor_inner_get_net_rich3(void *, int, int, const void *, int, int, int, int, const void *)
{
    return -1;
}
