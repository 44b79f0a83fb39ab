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
    <message>
        <source>新版本 v%1 下載中…</source>
        <translation>Downloading v%1…</translation>
    </message>
    <message>
        <source>新版本下載中…</source>
        <translation>Downloading the new version…</translation>
    </message>
    <message>
        <source>↻ 重新啟動更新到 v%1</source>
        <translation>↻ Restart to Update to v%1</translation>
    </message>
    <message>
        <source>↻ 重新啟動以完成更新</source>
        <translation>↻ Restart to Finish Updating</translation>
    </message>
    <message>
        <source>重新啟動中…</source>
        <translation>Restarting…</translation>
    </message>
    <message>
        <source>正在檢查更新…</source>
        <translation>Checking for Updates…</translation>
    </message>
    <message>
        <source>更新已就緒</source>
        <translation>Update Ready</translation>
    </message>
    <message>
        <source>v%1 已準備好，重新啟動即可完成更新。</source>
        <translation>v%1 is ready. Restart to finish updating.</translation>
    </message>
    <message>
        <source>安裝沒有完成，請再試一次。</source>
        <translation>The installation did not finish. Please try again.</translation>
    </message>
    <message>
        <source>正在下載更新</source>
        <translation>Downloading Update</translation>
    </message>
    <message>
        <source>正在準備更新…</source>
        <translation>Preparing Update…</translation>
    </message>
    <message>
        <source>v%1 已準備好安裝，重新啟動即可完成。</source>
        <translation>v%1 is ready to install. Restart to finish.</translation>
    </message>
    <message>
        <source>已是最新版本</source>
        <translation>You&apos;re Up to Date</translation>
    </message>
    <message>
        <source>%1 %2 是目前最新的版本。</source>
        <translation>%1 %2 is the latest version.</translation>
    </message>
    <message>
        <source>無法檢查更新</source>
        <translation>Couldn&apos;t Check for Updates</translation>
    </message>
    <message>
        <source>無法完成更新</source>
        <translation>Couldn&apos;t Finish the Update</translation>
    </message>
    <message>
        <source>重新啟動</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>重試</source>
        <translation>Try Again</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>新版本 v%1 已就緒</source>
        <translation>Version v%1 Is Ready</translation>
    </message>
    <message>
        <source>新版本已就緒</source>
        <translation>New Version Ready</translation>
    </message>
    <message>
        <source>下載完成後，會在你離開電腦時自動重新啟動</source>
        <translation>Once downloaded, it restarts by itself while you&apos;re away</translation>
    </message>
    <message>
        <source>重新啟動即可完成更新，只需幾秒鐘</source>
        <translation>Restart to finish updating; it takes a few seconds</translation>
    </message>
    <message>
        <source>立即重新啟動</source>
        <translation>Restart Now</translation>
    </message>
    <message>
        <source>有新版本可用</source>
        <translation>A New Version Is Available</translation>
    </message>
    <message>
        <source>正在準備更新⋯</source>
        <translation>Preparing update⋯</translation>
    </message>
    <message>
        <source>新版本已準備好，重新啟動即可完成更新</source>
        <translation>The new version is ready. Restart to finish updating</translation>
    </message>
    <message>
        <source>目前版本 %1 已不再支援，請更新至 %2 以繼續使用 Murvo Voice。</source>
        <translation>Version %1 is no longer supported. Update to %2 to keep using Murvo Voice.</translation>
    </message>
    <message>
        <source>用戶</source>
        <translation>User</translation>
    </message>
    <message>
        <source>登入 / 註冊</source>
        <translation>Sign In / Sign Up</translation>
    </message>
    <message>
        <source>早安</source>
        <translation>Good morning</translation>
    </message>
    <message>
        <source>午安</source>
        <translation>Good afternoon</translation>
    </message>
    <message>
        <source>晚安</source>
        <translation>Good evening</translation>
    </message>
    <message>
        <source>早安，%1</source>
        <translation>Good morning, %1</translation>
    </message>
    <message>
        <source>午安，%1</source>
        <translation>Good afternoon, %1</translation>
    </message>
    <message>
        <source>晚安，%1</source>
        <translation>Good evening, %1</translation>
    </message>
    <message>
        <source>按一下</source>
        <translation>Press</translation>
    </message>
    <message>
        <source>開始和停止口述，或按住說話、放開出字</source>
        <translation>to start and stop dictation, or hold to talk and release to insert</translation>
    </message>
    <message>
        <source>使用統計</source>
        <translation>Usage statistics</translation>
    </message>
    <message>
        <source>使用活動</source>
        <translation>Activity</translation>
    </message>
    <message>
        <source>總口述時間</source>
        <translation>Total dictation time</translation>
    </message>
    <message>
        <source>口述字數</source>
        <translation>Characters dictated</translation>
    </message>
    <message>
        <source>節省時間</source>
        <translation>Time saved</translation>
    </message>
    <message>
        <source>平均口述速度</source>
        <translation>Average speed</translation>
    </message>
    <message>
        <source>統計自 %1 起算</source>
        <translation>Counted since %1</translation>
    </message>
    <message>
        <source>選擇能夠捕捉您聲音的麥克風。如果音量條沒有移動，請嘗試其他麥克風。</source>
        <translation>Choose a microphone that picks up your voice. If the level bars do not move, try another microphone.</translation>
    </message>
    <message>
        <source>自動檢測</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>使用系統預設麥克風</source>
        <translation>Use the system default microphone</translation>
    </message>
    <message>
        <source>裝置未連線</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>內建麥克風</source>
        <translation>Built-in microphone</translation>
    </message>
    <message>
        <source>藍牙麥克風</source>
        <translation>Bluetooth microphone</translation>
    </message>
    <message>
        <source>外部麥克風</source>
        <translation>External microphone</translation>
    </message>
</context>
</TS>
