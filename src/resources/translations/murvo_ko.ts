<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="zh_TW">
<context>
    <name>Murvo</name>
    <message>
        <source>設定…</source>
        <translation>설정…</translation>
    </message>
    <message>
        <source>就緒</source>
        <translation>준비됨</translation>
    </message>
    <message>
        <source>錄音中⋯</source>
        <translation>녹음 중…</translation>
    </message>
    <message>
        <source>輸入中⋯</source>
        <translation>입력 중…</translation>
    </message>
    <message>
        <source>處理中⋯</source>
        <translation>처리 중…</translation>
    </message>
    <message>
        <source>錯誤：</source>
        <translation>오류: </translation>
    </message>
    <message>
        <source>靜音輸入</source>
        <translation>무음 입력</translation>
    </message>
    <message>
        <source>打開 </source>
        <translation>열기 </translation>
    </message>
    <message>
        <source>結束 </source>
        <translation>종료 </translation>
    </message>
    <message>
        <source>檢查更新…</source>
        <translation>업데이트 확인…</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：</source>
        <translation>⚠️ 단축키 일시 사용 불가: </translation>
    </message>
    <message>
        <source>，前往處理</source>
        <translation> — 해결하기</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：「</source>
        <translation>⚠️ 단축키 일시 사용 불가: “</translation>
    </message>
    <message>
        <source>」占用安全輸入，先 ⌘Q 結束它再試</source>
        <translation>”이(가) 보안 입력을 점유 중입니다. 종료 후 다시 시도하세요</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：背景 App 占用安全輸入，先 ⌘Q 結束瀏覽器再試</source>
        <translation>⚠️ 단축키 일시 사용 불가: 백그라운드 앱이 보안 입력을 점유 중입니다. 브라우저를 종료한 후 다시 시도하세요</translation>
    </message>
    <message>
        <source>麥克風</source>
        <translation>마이크</translation>
    </message>
    <message>
        <source>錄音需要</source>
        <translation>녹음에 필요</translation>
    </message>
    <message>
        <source>輔助使用</source>
        <translation>손쉬운 사용</translation>
    </message>
    <message>
        <source>快捷鍵與文字插入需要</source>
        <translation>단축키와 텍스트 입력에 필요</translation>
    </message>
    <message>
        <source>螢幕錄製</source>
        <translation>화면 기록</translation>
    </message>
    <message>
        <source>螢幕上下文需要</source>
        <translation>화면 컨텍스트에 필요</translation>
    </message>
    <message>
        <source>部分權限未授予</source>
        <translation>일부 권한이 허용되지 않았습니다</translation>
    </message>
    <message>
        <source>前往設定</source>
        <translation>설정 열기</translation>
    </message>
</context>
</TS>
