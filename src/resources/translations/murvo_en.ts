<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_TW">
<context>
    <name>Murvo</name>
    <message>
        <source>設定…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>正式郵件</source>
        <translation>Formal Email</translation>
    </message>
    <message>
        <source>商務信件格式</source>
        <translation>Business letter format</translation>
    </message>
    <message>
        <source>隨性聊天</source>
        <translation>Casual Chat</translation>
    </message>
    <message>
        <source>口語化輕鬆語氣</source>
        <translation>Relaxed, conversational tone</translation>
    </message>
    <message>
        <source>條列筆記</source>
        <translation>Bullet Notes</translation>
    </message>
    <message>
        <source>條列式重點整理</source>
        <translation>Key points as a list</translation>
    </message>
    <message>
        <source>Vibe Coding</source>
        <translation>Vibe Coding</translation>
    </message>
    <message>
        <source>對 AI 程式助理下指令</source>
        <translation>Instructions for AI coding assistants</translation>
    </message>
    <message>
        <source>翻譯為英文</source>
        <translation>Translate to English</translation>
    </message>
    <message>
        <source>自然流暢英文翻譯</source>
        <translation>Natural, fluent English</translation>
    </message>
    <message>
        <source>人名</source>
        <translation>People</translation>
    </message>
    <message>
        <source>品牌 / 產品</source>
        <translation>Brands / Products</translation>
    </message>
    <message>
        <source>客戶 / 廠商</source>
        <translation>Clients / Vendors</translation>
    </message>
    <message>
        <source>技術 / 專業</source>
        <translation>Tech / Expertise</translation>
    </message>
    <message>
        <source>地點</source>
        <translation>Places</translation>
    </message>
    <message>
        <source>專案</source>
        <translation>Projects</translation>
    </message>
    <message>
        <source>就緒</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>錄音中⋯</source>
        <translation>Recording…</translation>
    </message>
    <message>
        <source>輸入中⋯</source>
        <translation>Typing…</translation>
    </message>
    <message>
        <source>處理中⋯</source>
        <translation>Processing…</translation>
    </message>
    <message>
        <source>錯誤：</source>
        <translation>Error: </translation>
    </message>
    <message>
        <source>靜音輸入</source>
        <translation>Silent Input</translation>
    </message>
    <message>
        <source>打開 </source>
        <translation>Open </translation>
    </message>
    <message>
        <source>結束 </source>
        <translation>Quit </translation>
    </message>
    <message>
        <source>檢查更新…</source>
        <translation>Check for Updates…</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：</source>
        <translation>⚠️ Shortcut unavailable: </translation>
    </message>
    <message>
        <source>，前往處理</source>
        <translation> — fix it</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：「</source>
        <translation>⚠️ Shortcut unavailable: “</translation>
    </message>
    <message>
        <source>」占用安全輸入，先 ⌘Q 結束它再試</source>
        <translation>” holds secure input; quit it and try again</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：背景 App 占用安全輸入，先 ⌘Q 結束瀏覽器再試</source>
        <translation>⚠️ Shortcut unavailable: a background app holds secure input; quit your browser and try again</translation>
    </message>
    <message>
        <source>麥克風</source>
        <translation>Microphone</translation>
    </message>
    <message>
        <source>錄音需要</source>
        <translation>needed to record</translation>
    </message>
    <message>
        <source>輔助使用</source>
        <translation>Accessibility</translation>
    </message>
    <message>
        <source>快捷鍵與文字插入需要</source>
        <translation>needed for the shortcut and text insertion</translation>
    </message>
    <message>
        <source>螢幕錄製</source>
        <translation>Screen Recording</translation>
    </message>
    <message>
        <source>螢幕上下文需要</source>
        <translation>needed for screen context</translation>
    </message>
    <message>
        <source>部分權限未授予</source>
        <translation>Some permissions are missing</translation>
    </message>
    <message>
        <source>前往設定</source>
        <translation>Open Settings</translation>
    </message>
    <message>
        <source>過去一年共 %1 字</source>
        <translation>%1 characters in the past year</translation>
    </message>
    <message>
        <source>字</source>
        <translation>characters</translation>
    </message>
    <message>
        <source>無使用</source>
        <translation>No activity</translation>
    </message>
    <message>
        <source>帳戶</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>帳號</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>尚未登入</source>
        <translation>Not signed in</translation>
    </message>
    <message>
        <source>已登入</source>
        <translation>Signed in</translation>
    </message>
    <message>
        <source>登入</source>
        <translation>Sign In</translation>
    </message>
    <message>
        <source>登出</source>
        <translation>Sign Out</translation>
    </message>
    <message>
        <source>Murvo 用戶</source>
        <translation>Murvo User</translation>
    </message>
    <message>
        <source>管理你的登入狀態</source>
        <translation>Manage how you are signed in</translation>
    </message>
</context>
</TS>
