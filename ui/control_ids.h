// Ids of dialog template 101 and its controls; shared by the resource script and the code,
// so it holds preprocessor definitions only.
#pragma once

#define IDD_MAIN 101

#define IDC_REPORT 1000       /* report box, read-only multi-line edit */
#define IDC_SLOGAI 1001       /* radio: スロガイ式 */
#define IDC_SLOMAGA 1002      /* radio: スロマガ式 */
#define IDC_EVEN 1003         /* check: 奇数払い出しの排除 */
#define IDC_SCOPE 1004        /* check: 払い出しを範囲表示 */
#define IDC_FIXEDMB 1005      /* check: MAX-BETは%dP固定 */
#define IDC_ADD 1006          /* edit: 加算値 */
#define IDC_HIGH 1007         /* edit: 判別対象減算値 */
#define IDC_LOW 1008          /* edit: 比較対象減算値 */
#define IDC_MAX 1009          /* edit: 最大プレイ数 */
#define IDC_MAX_SPIN 1010
#define IDC_CR 1011           /* edit: 判別CR */
#define IDC_SAVE 1012         /* push button: 保存... */
#define IDC_ADD_LABEL 1013
#define IDC_HIGH_LABEL 1014
#define IDC_LOW_LABEL 1015
#define IDC_HIGH_SPIN 1016
#define IDC_LOW_SPIN 1017
#define IDC_ADD_SPIN 1018
#define IDC_MAX_LABEL 1019
#define IDC_MANUAL 1020       /* radio: 手動入力 */
#define IDC_PRESET 1021       /* radio: プリセット */
#define IDC_PRESET_LIST 1022  /* sorted drop-down list: the preset selector */
#define IDC_CR_LABEL 1023
#define IDC_RANGE 1024        /* edit: ± range around 判別CR */
#define IDC_CR_SPIN 1025
#define IDC_NORESET 1026      /* check: リセット無し */
#define IDC_RESETOO 1032      /* check: クレジットを落とす手順のみ */
#define IDC_RESETSS 1033      /* check: リセット機のSS判別 */
#define IDC_MORNING 1034      /* check: 朝一設定変更判別 */
#define IDC_RANGE_LABEL 1037  /* static: ± */
#define IDC_RANGE_SPIN 1039
